/*
 * Shows an amount on one line and shrinks the figure, down to a limit, when the label is too
 * narrow for it. The label's own font stays at full size; paintEvent asks fittingFont for a
 * smaller copy, and minimumSizeHint reports the width needed at the smallest size so that layouts
 * leave room for it. The visible text may be rounded, so the exact amount goes into the accessible
 * name and, through makeExactLabel, into a separate label.
 */
#include "presentation/widgets/amount_display.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "core/config/amount_reader.h"
#include "presentation/theme.h"

namespace lirma {

namespace {

// The font at `factor` of its size, whether its size is set in points or in pixels.
QFont scaled(const QFont& font, double factor) {
    QFont result = font;
    // Qt reports -1 for the unit that was not used, so the positive one tells how the size was
    // set. Pixel sizes are whole numbers: 28 at 0.55 is 15.4 and becomes 15. With neither set the
    // font is returned as it is.
    if (font.pixelSize() > 0) {
        result.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    } else if (font.pointSizeF() > 0) {
        result.setPointSizeF(font.pointSizeF() * factor);
    }
    return result;
}

// The smallest share of its size a figure is drawn at: about half, and never below a readable
// 11 pixels (8 points).
double smallestFactor(const QFont& font) {
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const double floor = font.pixelSize() > 0 ? 11.0 : 8.0;
    // At 28 pixels 11/28 is 0.39, so 0.55 applies; at 16 pixels 11/16 gives 0.69. A 10 pixel font
    // would give 1.1 and is held at 1, so a figure is never enlarged.
    return size > 0 ? std::min(1.0, std::max(0.55, floor / size)) : 1.0;
}

}  // namespace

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

QLabel* AmountDisplay::makeExactLabel(const Amount& amountNlirma, QWidget* parent) {
    auto* label = new QLabel(exactText(amountNlirma), parent);
    label->setObjectName("exactAmount");
    label->setTextFormat(Qt::PlainText);
    // Both units in full can be long, so this label wraps instead of shrinking.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTextStyle(label, TextStyle::BodyMedium, "muted");
    return label;
}

QFont AmountDisplay::fittingFont(int width) const {
    const double full = QFontMetricsF(font()).horizontalAdvance(text());
    if (full <= width || full <= 0) return font();
    // The advance grows with the size, so one scale comes close; smaller steps make sure.
    const double smallest = smallestFactor(font());
    // A figure 400 wide at 28 pixels in a width of 300 gets 0.75, hence 21 pixels. If rounding
    // leaves it too wide, the next try is 0.72, hence 20. At the smallest factor the loop stops,
    // even if the text is still wider.
    double factor = std::max(smallest, width / full);
    QFont fitted = scaled(font(), factor);
    while (factor > smallest && QFontMetricsF(fitted).horizontalAdvance(text()) > width) {
        factor = std::max(smallest, factor - 0.03);
        fitted = scaled(font(), factor);
    }
    return fitted;
}

QSize AmountDisplay::minimumSizeHint() const {
    const QFont smallest = scaled(font(), smallestFactor(font()));
    const QMargins m = contentsMargins();
    const int width = int(std::ceil(QFontMetricsF(smallest).horizontalAdvance(text())));
    // The width allows for the contents margins and for the label's own margin on both sides, the
    // same space paintEvent takes off. The height stays that of the full-size font, so a row does
    // not change height as the figure shrinks.
    return {width + m.left() + m.right() + 2 * margin(), QLabel::minimumSizeHint().height()};
}

void AmountDisplay::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The same comparison as in fittingFont: a figure that fits is left to QLabel, and only a
    // shrunken one is drawn here.
    if (QFontMetricsF(font()).horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(fittingFont(area.width()));
    // Taking the colour from the palette by role keeps a shrunken figure in the label's own text
    // colour, also when disabled.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    // drawText gets plain left or right, so the alignment is first mirrored for right-to-left
    // layouts.
    const Qt::Alignment shown = QStyle::visualAlignment(layoutDirection(), alignment());
    painter.drawText(area, int(shown) | Qt::TextSingleLine, text());
}

}  // namespace lirma
