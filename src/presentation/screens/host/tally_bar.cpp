/*
 * Paints a tally strip of fixed height: a faint track over the full width, then a solid part whose
 * width follows the clamped fraction.
 */
#include "presentation/screens/host/tally_bar.h"

#include <QPainter>

#include <algorithm>

namespace lirma {

TallyBar::TallyBar(double fraction, QColor color, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), color_(std::move(color)) {
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TallyBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor tint = color_;
    tint.setAlphaF(0.10);
    p.setBrush(tint);
    p.drawRoundedRect(rect(), 4, 4);
    if (fraction_ > 0) {
        QRectF filled = rect();
        // A tiny share still gets 8, the diameter of the rounded ends; at width 200, 0.01 alone
        // would give 2.
        filled.setWidth(std::max(8.0, filled.width() * fraction_));
        p.setBrush(color_);
        p.drawRoundedRect(filled, 4, 4);
    }
}

}  // namespace lirma
