/*
 * Labels that show an amount in one chosen unit, with the precise value available beside the
 * rounded one. The text is made once at construction by format(), and nothing here refreshes it
 * when the amount or unit changes; exactText() feeds both the accessible name and
 * makeExactLabel().
 */
#include "presentation/widgets/amount_display.h"

#include "core/config/amount_reader.h"
#include "presentation/theme.h"

namespace lirma {

AmountDisplay::AmountDisplay(const Amount& amountNlirma, bool showLrm, QWidget* parent)
    : AmountDisplay(amountNlirma, showLrm, Theme::font(TextStyle::HeadlineMedium), parent) {}

AmountDisplay::AmountDisplay(const Amount& amountNlirma, bool showLrm, const QFont& font,
                             QWidget* parent)
    : QLabel(format(amountNlirma, showLrm), parent) {
    setObjectName("amountDisplay");
    setTextFormat(Qt::PlainText);
    setFont(font);
    // Shown rounded; read in full.
    setAccessibleName(exactText(amountNlirma));
}

QString AmountDisplay::format(const Amount& amountNlirma, bool showLrm) {
    return showLrm ? QString::fromStdString(formatLrm(amountNlirma)) + " LRM"
                   : QString::fromStdString(formatNlirma(amountNlirma)) + " nlirma";
}

QString AmountDisplay::exactText(const Amount& amountNlirma) {
    return QString::fromStdString(formatLrmExact(amountNlirma)) + " LRM (" +
           QString::fromStdString(formatNlirma(amountNlirma)) + " nlirma)";
}

// Belongs to `parent`; with a null parent the caller must take it over. The text may wrap, since
// both figures at full length can outgrow a narrow form.
QLabel* AmountDisplay::makeExactLabel(const Amount& amountNlirma, QWidget* parent) {
    auto* label = new QLabel(exactText(amountNlirma), parent);
    label->setObjectName("exactAmount");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTextStyle(label, TextStyle::BodyMedium, "muted");
    return label;
}

}  // namespace lirma
