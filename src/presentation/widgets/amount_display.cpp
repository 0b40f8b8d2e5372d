#include "presentation/widgets/amount_display.h"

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
}

QString AmountDisplay::format(const Amount& amountNlirma, bool showLrm) {
    return showLrm ? QString::fromStdString(formatLrm(amountNlirma)) + " LRM"
                   : QString::fromStdString(formatNlirma(amountNlirma)) + " nlirma";
}

}  // namespace lirma
