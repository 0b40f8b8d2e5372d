// The amount field of the send and collateral forms: the field labelled "Amount" with its unit
// at the end and its error text under it, a "MAX" button beside it, and the two unit chips
// "LRM" and "nlirma" below. Switching the unit converts the typed text; MAX writes the amount
// its source gives in the current unit (and does nothing while the source has none).
//
// Objects: "amountField", "amountUnitLabel", "amountError", "maxButton", "unitChip_LRM",
// "unitChip_nlirma".
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/config/amount_reader.h"
#include "core/config/constants.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lirma {

QString unitName(AmountUnit unit);

// Reads typed text through the shared amount reader. None when it cannot be read.
std::optional<Amount> readAmountText(const QString& text, AmountUnit unit);
// formatLrm or formatNlirma.
QString formatAmountIn(const Amount& amountNlirma, AmountUnit unit);
// The text after a unit switch; unchanged when it cannot be read (or is empty).
QString convertAmountText(const QString& text, AmountUnit from, AmountUnit to);

// The checks every amount form makes first, in order: "Enter amount", the reader's refusal
// ("Invalid amount", or why the text is ambiguous), "Amount must be positive". On success
// `amount` holds the amount in nlirma.
struct AmountCheck {
    std::optional<Amount> amount;
    QString error;
};
AmountCheck checkAmountText(const QString& text, AmountUnit unit);

class AmountInput : public QWidget {
    Q_OBJECT
public:
    // Where MAX takes its amount from; none means MAX does nothing for now.
    using MaxSource = std::function<std::optional<Amount>()>;

    explicit AmountInput(QWidget* parent = nullptr);

    AmountUnit unit() const { return unit_; }
    // Converts the text to the new unit; choosing the current unit does nothing.
    void setUnit(AmountUnit unit);
    QString text() const;
    void setText(const QString& text);
    QString errorText() const { return error_; }
    void setErrorText(const QString& error);
    void setMaxSource(MaxSource source) { maxSource_ = std::move(source); }
    void fillMax();

    // The basic checks on the current text and unit.
    AmountCheck check() const { return checkAmountText(text(), unit_); }
    // Enter in the field is the page's submit action (PageScaffold), not a signal of its own.
    QLineEdit* field() const { return field_; }

private:
    void showUnit();

    QLineEdit* field_;
    QLabel* unitLabel_;
    QLabel* errorLabel_;
    QPushButton* maxButton_;
    QPushButton* lrmChip_;
    QPushButton* nlirmaChip_;
    AmountUnit unit_ = AmountUnit::Lrm;
    QString error_;
    MaxSource maxSource_;
};

}  // namespace lirma
