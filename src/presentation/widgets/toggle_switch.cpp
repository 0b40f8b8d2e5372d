/*
 * Paints a checkable button as a rounded track with a thumb, reading the checked state and the
 * focus afresh at each paint.
 */
#include "presentation/widgets/toggle_switch.h"

#include <QPainter>
#include <QPainterPath>

#include "presentation/theme.h"

namespace lirma {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::scheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for the outer half of the 2 px outline.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    p.fillPath(path, on ? c.primary : c.surfaceContainerHighest);
    if (!on) p.strokePath(path, QPen(c.outline, 2));
    // The ring contrasts with the track in both states, so that the focus shows on the switch.
    if (hasFocus()) p.strokePath(path, QPen(on ? c.onSurface : c.primary, 2));
    // At 52 x 32 the track is 50 x 30: switched on, the thumb is 22 wide and 4 from the right end;
    // off, 14 wide and 8 from the left.
    const qreal d = on ? track.height() - 8 : track.height() - 16;
    const qreal cx = on ? track.right() - 4 - d / 2 : track.left() + 8 + d / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? c.onPrimary : c.outline);
    p.drawEllipse(QPointF(cx, track.center().y()), d / 2, d / 2);
}

}  // namespace lirma
