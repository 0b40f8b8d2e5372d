#pragma once

#include <QString>
#include <optional>

#include "core/config/constants.h"
#include "data/models/balance_model.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/async_value.h"
#include "state/state_notifier.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lirma {

// The transfer form: recipient, amount in LRM or nlirma, and "Continue" to the confirmation.
class SendScreen : public PageScaffold {
    Q_OBJECT
public:
    enum class Unit { lrm, nlirma };

    explicit SendScreen(ScreenEnv& env);

    Unit unit() const { return unit_; }
    void setUnit(Unit unit);
    void paste();
    void fillMax();
    void submit();

    // The checks of the form; an empty text means the field is fine.
    static QString checkAddress(const QString& text, const std::optional<std::string>& ownAddress);
    static QString checkAmount(const QString& text, Unit unit,
                               const AsyncValue<BalanceModel>& balance);
    // The chain's refusal of the memo in words; empty when it is fine (or empty).
    static QString checkMemo(const QString& text);
    // The amount in nlirma, or nothing when the text does not read in that unit.
    static std::optional<Amount> readAmount(const QString& text, Unit unit);

private:
    void showUnit();

    ScreenEnv& env_;
    Unit unit_ = Unit::lrm;
    QLineEdit* recipient_;
    QLineEdit* amount_;
    QLabel* recipientError_;
    QLabel* amountError_;
    QLineEdit* memo_;
    QLabel* memoError_;
    QLabel* unitLabel_;
    QPushButton* chipLrm_;
    QPushButton* chipNlirma_;
    AsyncValue<BalanceModel> balance_ = AsyncValue<BalanceModel>::loading();
    Subscription balanceSub_;
};

}  // namespace lirma
