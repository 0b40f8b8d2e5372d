/*
 * Draws a full ring with a rounded arc turning over it: while the widget is shown, a 16 ms timer
 * advances the angle and asks for a repaint.
 */
#include "presentation/widgets/spinner.h"

#include <QPainter>

#include "presentation/theme.h"

namespace lirma {

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent), size_(size) {
    setObjectName("spinner");
    setFixedSize(size, size);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 8) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    qreal stroke = std::max(2.0, size_ / 10.0);
    QRectF r = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QPen track(Theme::scheme().primaryContainer, stroke);
    p.setPen(track);
    p.drawEllipse(r);
    QPen pen(Theme::scheme().primary, stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Qt takes sixteenths of a degree, anticlockwise, so the minus sign turns the arc clockwise.
    p.drawArc(r, -angle_ * 16, 100 * 16);
}

}  // namespace lirma
