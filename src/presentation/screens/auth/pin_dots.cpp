/*
 * Draws the row of PIN progress dots into a transparent pixmap at the screen's pixel density.
 */
#include "presentation/screens/auth/pin_dots.h"

#include <QGuiApplication>
#include <QPainter>

#include "presentation/theme.h"

namespace lirma {

QPixmap pinDots(int filled, int count) {
    constexpr int kDot = 16, kGap = 16;
    const qreal dpr = qApp->devicePixelRatio();
    const int width = count * kDot + (count - 1) * kGap;
    // Sized in device pixels, then drawn in logical ones: six dots take 6 * 16 + 5 * 16 = 176
    // units, so a ratio of 2 gives 352 by 32 pixels.
    QPixmap pixmap(int(width * dpr), int(kDot * dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const ColorScheme& c = Theme::scheme();
    for (int i = 0; i < count; ++i) {
        p.setBrush(i < filled ? c.primary : c.outlineVariant);
        p.drawEllipse(QRectF(i * (kDot + kGap), 0, kDot, kDot));
    }
    return pixmap;
}

}  // namespace lirma
