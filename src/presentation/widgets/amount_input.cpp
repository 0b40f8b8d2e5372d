/*
 * Lets the user type an amount in LRM or nlirma and turns it into an amount in nlirma. The free
 * functions read, format, convert and check text without any widget; AmountInput calls them with
 * the field's text and unit_, which says how that text is to be read. Text and unit_ therefore
 * change together in setUnit(), after which showUnit() brings chips, unit label and margins in
 * line. Errors are set from outside through setErrorText(); check() returns its finding and
 * displays nothing.
 */
#include "presentation/widgets/amount_input.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "presentation/theme.h"

namespace lirma {

QString unitName(AmountUnit unit) {
    return unit == AmountUnit::Lrm ? QStringLiteral("LRM") : QStringLiteral("nlirma");
}

// Drops the reader's reason for a refusal; checkAmountText() keeps it.
std::optional<Amount> readAmountText(const QString& text, AmountUnit unit) {
    return readAmount(text.toStdString(), unit).amount;
}

QString formatAmountIn(const Amount& amountNlirma, AmountUnit unit) {
    return QString::fromStdString(unit == AmountUnit::Lrm ? formatLrm(amountNlirma)
                                                          : formatNlirma(amountNlirma));
}

// Goes through nlirma: "1.50" in LRM is read as 1,500,000,000 and written as "1,500,000,000" in
// nlirma.
QString convertAmountText(const QString& text, AmountUnit from, AmountUnit to) {
    if (from == to || text.trimmed().isEmpty()) return text;
    const std::optional<Amount> amount = readAmountText(text, from);
    if (!amount) return text;
    try {
        return formatAmountIn(*amount, to);
    } catch (...) {
        return text;  // an amount the formatter refuses (a negative one) stays as typed
    }
}

AmountCheck checkAmountText(const QString& text, AmountUnit unit) {
    const AmountReading reading = readAmount(text.toStdString(), unit);
    // The reader's refusals are marked for translation where they are written.
    if (!reading.amount) {
        return {std::nullopt, QCoreApplication::translate("AmountReader", reading.error.c_str())};
    }
    // Reached only for text the reader accepted, so the amount can be dereferenced; 0 is refused,
    // 1 nlirma passes.
    if (*reading.amount <= 0) {
        return {std::nullopt,
                QCoreApplication::translate("AmountReader", "Amount must be positive")};
    }
    return {reading.amount, {}};
}

AmountInput::AmountInput(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* caption = new QLabel(tr("Amount"), this);
    setTextStyle(caption, TextStyle::LabelLarge, "muted");
    column->addWidget(caption);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    field_ = new QLineEdit(this);
    field_->setObjectName("amountField");
    field_->setPlaceholderText(QStringLiteral("0.00"));
    field_->setAccessibleName(tr("Amount"));
    // The unit is a child of the field and laid out inside it; the stretch pushes it to the right
    // edge.
    unitLabel_ = new QLabel(field_);
    unitLabel_->setObjectName("amountUnitLabel");
    setTextStyle(unitLabel_, TextStyle::BodyMedium, "muted");
    auto* inner = new QHBoxLayout(field_);
    inner->setContentsMargins(0, 0, 12, 0);
    inner->addStretch();
    inner->addWidget(unitLabel_);
    row->addWidget(field_, 1);

    maxButton_ = new QPushButton(tr("MAX"), this);
    maxButton_->setObjectName("maxButton");
    maxButton_->setProperty("variant", "text");
    maxButton_->setCursor(Qt::PointingHandCursor);
    maxButton_->setToolTip(tr("Fill in the whole amount"));
    connect(maxButton_, &QPushButton::clicked, this, &AmountInput::fillMax);
    row->addWidget(maxButton_);
    column->addLayout(row);

    errorLabel_ = new QLabel(this);
    errorLabel_->setObjectName("amountError");
    errorLabel_->setWordWrap(true);
    setTextStyle(errorLabel_, TextStyle::BodySmall, "error");
    errorLabel_->hide();
    column->addWidget(errorLabel_);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The chips are plain checkable buttons without a group, so showUnit() has to keep exactly one
    // checked.
    auto chip = [this, chips](AmountUnit unit) {
        auto* button = new QPushButton(unitName(unit), this);
        button->setObjectName("unitChip_" + unitName(unit));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, unit] { setUnit(unit); });
        chips->addWidget(button);
        return button;
    };
    lrmChip_ = chip(AmountUnit::Lrm);
    nlirmaChip_ = chip(AmountUnit::Nlirma);
    chips->addStretch();
    column->addLayout(chips);
    // Must come after the chips are made: it writes to both of them and to the unit label.
    showUnit();
}

QString AmountInput::text() const { return field_->text(); }

void AmountInput::setText(const QString& text) { field_->setText(text); }

// An empty string hides the message and removes the invalid mark. Typing, fillMax() and a unit
// switch do not clear an error by themselves.
void AmountInput::setErrorText(const QString& error) {
    error_ = error;
    errorLabel_->setText(error);
    errorLabel_->setVisible(!error.isEmpty());
    setStyleProperty(field_, "invalid", error.isEmpty() ? "false" : "true");
}

void AmountInput::setUnit(AmountUnit unit) {
    if (unit != unit_) {
        // Convert before unit_ changes, because the old unit is needed to read the text. Text that
        // cannot be read stays as it is and counts in the new unit from then on.
        field_->setText(convertAmountText(field_->text(), unit_, unit));
        unit_ = unit;
    }
    // Needed even for the unchanged unit: clicking the selected chip has just unchecked it, and
    // this checks it again.
    showUnit();
}

void AmountInput::fillMax() {
    if (!maxSource_) return;
    if (const std::optional<Amount> amount = maxSource_()) {
        field_->setText(formatAmountIn(*amount, unit_));
    }
}

void AmountInput::showUnit() {
    unitLabel_->setText(unitName(unit_));
    for (auto [chip, unit] :
         {std::pair{lrmChip_, AmountUnit::Lrm}, std::pair{nlirmaChip_, AmountUnit::Nlirma}}) {
        const bool selected = unit == unit_;
        chip->setChecked(selected);
        setStyleProperty(chip, "variant", selected ? "tonal" : "chip");
    }
    // Keep typed text clear of the unit shown inside the field.
    field_->setTextMargins(0, 0, unitLabel_->sizeHint().width() + 8, 0);
}

}  // namespace lirma
