/*
 * Turns short SVG fragments into pixmaps and icons. body() supplies the shapes, iconPixmap() wraps
 * them in an svg element with the stroke colour, renders them and caches the result, and
 * LineIconEngine connects that to QIcon, which asks for a size when it needs one. The engine holds
 * either a fixed colour or a pointer to a field of the colour scheme, and resolves it at each
 * render; a new theme colour therefore leads to a new cache entry instead of an old picture.
 * dotPixmap() stands apart: it paints a circle directly, without SVG or cache.
 */
#include "presentation/widgets/icons.h"

#include <map>
#include <tuple>

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include "presentation/theme.h"

namespace lirma {

namespace {

// The fragments carry no stroke or fill of their own: they inherit both from the svg element in
// iconPixmap(), and their coordinates must stay inside its 24 by 24 view box. The switch has no
// default, so a compiler that checks enum coverage can report an Icon added without a case.
const char* body(Icon icon) {
    switch (icon) {
        case Icon::Back:
            return R"(<path d="M19 12H5M11 5l-7 7 7 7"/>)";
        case Icon::Settings:
            return R"(<circle cx="12" cy="12" r="3"/><path d="M19.4 15a1.7 1.7 0 0 0 .3 1.8l.1.1a2 2 0 1 1-2.8 2.8l-.1-.1a1.7 1.7 0 0 0-1.8-.3 1.7 1.7 0 0 0-1 1.5V21a2 2 0 1 1-4 0v-.1a1.7 1.7 0 0 0-1.1-1.5 1.7 1.7 0 0 0-1.8.3l-.1.1a2 2 0 1 1-2.8-2.8l.1-.1a1.7 1.7 0 0 0 .3-1.8 1.7 1.7 0 0 0-1.5-1H3a2 2 0 1 1 0-4h.1a1.7 1.7 0 0 0 1.5-1.1 1.7 1.7 0 0 0-.3-1.8l-.1-.1a2 2 0 1 1 2.8-2.8l.1.1a1.7 1.7 0 0 0 1.8.3H9a1.7 1.7 0 0 0 1-1.5V3a2 2 0 1 1 4 0v.1a1.7 1.7 0 0 0 1 1.5 1.7 1.7 0 0 0 1.8-.3l.1-.1a2 2 0 1 1 2.8 2.8l-.1.1a1.7 1.7 0 0 0-.3 1.8V9a1.7 1.7 0 0 0 1.5 1H21a2 2 0 1 1 0 4h-.1a1.7 1.7 0 0 0-1.5 1z"/>)";
        case Icon::Wallet:
            // The second path is a line of 0.01 units. With the round caps and the stroke width of
            // 2 it shows as a dot two units across; other icons below use the same trick.
            return R"(<path d="M20 7V5.5A1.5 1.5 0 0 0 18.5 4H5a2 2 0 0 0 0 4h15v12H5a2 2 0 0 1-2-2V6"/><path d="M16 14h.01"/>)";
        case Icon::Plus:
            return R"(<path d="M12 5v14M5 12h14"/>)";
        case Icon::ChevronRight:
            return R"(<path d="M9 6l6 6-6 6"/>)";
        case Icon::Copy:
            return R"(<rect x="9" y="9" width="11" height="11" rx="2"/><path d="M5 15H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v1"/>)";
        case Icon::Check:
            return R"(<path d="M20 6L9 17l-5-5"/>)";
        case Icon::Lock:
            return R"(<rect x="4" y="11" width="16" height="10" rx="2"/><path d="M8 11V7a4 4 0 0 1 8 0v4"/>)";
        case Icon::LockOpen:
            return R"(<rect x="4" y="11" width="16" height="10" rx="2"/><path d="M8 11V7a4 4 0 0 1 7.8-1.2"/>)";
        case Icon::Warning:
            return R"(<path d="M10.3 3.9L1.8 18a2 2 0 0 0 1.7 3h17a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0z"/><path d="M12 9v4M12 17h.01"/>)";
        case Icon::Grid:
            return R"(<rect x="3" y="3" width="7" height="7" rx="1"/><rect x="14" y="3" width="7" height="7" rx="1"/><rect x="3" y="14" width="7" height="7" rx="1"/><rect x="14" y="14" width="7" height="7" rx="1"/>)";
        case Icon::Paste:
            return R"(<path d="M16 4h2a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h2"/><rect x="8" y="2" width="8" height="4" rx="1"/>)";
        case Icon::Backspace:
            return R"(<path d="M21 4H8l-7 8 7 8h13a2 2 0 0 0 2-2V6a2 2 0 0 0-2-2z"/><path d="M18 9l-6 6M12 9l6 6"/>)";
        case Icon::Close:
            return R"(<path d="M18 6L6 18M6 6l12 12"/>)";
        case Icon::ArrowUp:
            return R"(<path d="M12 19V5M5 12l7-7 7 7"/>)";
        case Icon::ArrowDown:
            return R"(<path d="M12 5v14M19 12l-7 7-7-7"/>)";
        case Icon::Refresh:
            return R"(<path d="M21 4v6h-6"/><path d="M20.5 15a9 9 0 1 1-2.1-9.4L21 10"/>)";
        case Icon::Receipt:
            return R"(<path d="M5 3v18l2.5-1.5L10 21l2-1.5 2 1.5 2.5-1.5L19 21V3l-2.5 1.5L14 3l-2 1.5L10 3 7.5 4.5z"/><path d="M9 9h6M9 13h6"/>)";
        case Icon::Rocket:
            return R"(<path d="M4.5 16.5c-1.5 1.3-2 5-2 5s3.7-.5 5-2c.7-.8.7-2.1-.1-2.9a2.2 2.2 0 0 0-2.9-.1z"/><path d="M12 15l-3-3a22 22 0 0 1 2-4A12.9 12.9 0 0 1 22 2c0 2.7-.8 7.5-6 11a22.4 22.4 0 0 1-4 2z"/><path d="M9 12H4s.6-3 2-4c1.6-1.1 5 0 5 0M12 15v5s3-.6 4-2c1.1-1.6 0-5 0-5"/>)";
        case Icon::Ballot:
            return R"(<rect x="3" y="3" width="18" height="18" rx="2"/><path d="M7 8l1.5 1.5L11 7M14 8.5h3M7 15l1.5 1.5L11 14M14 15.5h3"/>)";
        case Icon::Key:
            return R"(<circle cx="7.5" cy="15.5" r="4.5"/><path d="M10.7 12.3L21 2M16 7l3 3M18.5 4.5l2 2"/>)";
        case Icon::Shield:
            return R"(<path d="M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10z"/>)";
        case Icon::Star:
            return R"(<path d="M12 2l3.1 6.3 6.9 1-5 4.9 1.2 6.8L12 17.8 5.8 21l1.2-6.8-5-4.9 6.9-1z"/>)";
        case Icon::Error:
            return R"(<circle cx="12" cy="12" r="10"/><path d="M15 9l-6 6M9 9l6 6"/>)";
        case Icon::Success:
            return R"(<circle cx="12" cy="12" r="10"/><path d="M16.5 8.5l-6 6.5-3-3"/>)";
        case Icon::Menu:
            // These circles look solid although nothing is filled: a stroke 2 units wide on a
            // radius of 1 covers everything from the centre out to 2 units.
            return R"(<circle cx="12" cy="5" r="1"/><circle cx="12" cy="12" r="1"/><circle cx="12" cy="19" r="1"/>)";
        case Icon::Server:
            return R"(<rect x="2" y="3" width="20" height="8" rx="2"/><rect x="2" y="13" width="20" height="8" rx="2"/><path d="M6 7h.01M6 17h.01"/>)";
        case Icon::Send:
            return R"(<path d="M22 2L11 13M22 2l-7 20-4-9-9-4z"/>)";
        case Icon::Fingerprint:
            return R"(<path d="M12 11v3a8 8 0 0 1-1.5 4.5M8.5 8.5A4 4 0 0 1 16 11v1.5M5 15a13 13 0 0 0 .5-4 6.5 6.5 0 0 1 11-4.7M19 13.5c0 2-.2 4-.7 6M8.2 20.5c.6-1.3 1-2.7 1.2-4.1"/>)";
        case Icon::Link:
            return R"(<path d="M18 13v6a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h6M15 3h6v6M10 14L21 3"/>)";
        case Icon::Info:
            return R"(<circle cx="12" cy="12" r="10"/><path d="M12 16v-4M12 8h.01"/>)";
        case Icon::Minus:
            return R"(<path d="M5 12h14"/>)";
        case Icon::Hourglass:
            return R"(<path d="M6 2h12M6 22h12M7 2v4a5 5 0 0 0 10 0V2M7 22v-4a5 5 0 0 1 10 0v4"/>)";
        case Icon::Question:
            return R"(<circle cx="12" cy="12" r="10"/><path d="M9.1 9a3 3 0 0 1 5.8 1c0 2-3 3-3 3M12 17h.01"/>)";
        case Icon::Trash:
            return R"(<path d="M3 6h18M8 6V4a1 1 0 0 1 1-1h6a1 1 0 0 1 1 1v2M19 6l-1 14a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2L5 6M10 11v6M14 11v6"/>)";
    }
    return "";
}

}  // namespace

// `size` is in logical pixels: 18 at a pixel ratio of 2 gives a bitmap of 36 by 36 that is laid
// out as 18 by 18. Call it from the GUI thread, since the cache has no lock and QPixmap belongs to
// that thread.
QPixmap iconPixmap(Icon icon, int size, const QColor& color) {
    // Screens draw the same few icons over and over (every card, every button's QIcon sizes):
    // each is rendered from its SVG once.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    using Key = std::tuple<int, int, QRgb, qreal>;
    // Entries stay until the program ends, so the map grows with each new mix of icon, size,
    // colour and pixel ratio. Avoid calling this with continuously changing sizes or colours, as
    // an animation would.
    static std::map<Key, QPixmap> cache;
    const Key key{int(icon), size, color.rgba(), dpr};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // The two-argument arg() fills both places in one pass, so inserted text is not searched for
    // further markers. The view box scales the drawing: at 48 device pixels the stroke of 2 units
    // is 4 pixels wide.
    const QString svg =
        QString(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
            R"(stroke="%1" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">%2</svg>)")
            .arg(color.name(), QString::fromLatin1(body(icon)));
    QSvgRenderer renderer(svg.toUtf8());
    QPixmap pixmap(int(size * dpr), int(size * dpr));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Painting must be over before the pixmap is changed and shared with the cache.
    painter.end();
    // Set after the drawing, so that the SVG was rendered in plain device pixels over the whole
    // bitmap.
    pixmap.setDevicePixelRatio(dpr);
    cache.emplace(key, pixmap);
    return pixmap;
}

namespace {

// Renders an icon only at the sizes a widget actually asks for, when it asks: a button built
// off-screen or never shown costs nothing, and the first frame pays for one size per icon
// instead of every size a QIcon might be drawn at.
class LineIconEngine : public QIconEngine {
public:
    // A non-null role takes precedence over the colour. It points to a field of ColorScheme, not
    // to a colour value, so it stays valid when the scheme changes.
    LineIconEngine(Icon icon, QColor color, QColor ColorScheme::*role)
        : icon_(icon), color_(color), role_(role) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->drawPixmap(rect, render(std::min(rect.width(), rect.height()), mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return render(std::min(size.width(), size.height()), mode);
    }

    // `size` is in device pixels; iconPixmap renders at the application's pixel ratio itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        // A request for 36 by 36 at scale 2 becomes a side of 18, which iconPixmap() multiplies
        // back to 36 when the application's ratio is 2. Without the division the ratio would be
        // applied twice. The lower bound of 1.0 rules out a division by zero and keeps a small
        // scale from enlarging the icon.
        return render(qRound(std::min(size.width(), size.height()) / std::max(scale, 1.0)), mode);
    }

    // The icons are square, so a request for 40 by 24 is answered with 24 by 24.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    // QIcon clones its engine when a shared icon is about to be modified, and the caller owns the
    // copy. The role is passed on, so the copy follows the theme too.
    QIconEngine* clone() const override { return new LineIconEngine(icon_, color_, role_); }

private:
    QPixmap render(int side, QIcon::Mode mode) const {
        // The member pointer is applied to the scheme in force at this moment; storing the
        // resulting colour in the engine would freeze it.
        QColor color = role_ ? Theme::scheme().*role_ : color_;
        if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.38);
        // A side of 0 would make a null pixmap, which cannot be painted on, so at least one pixel
        // is rendered.
        return iconPixmap(icon_, std::max(1, side), color);
    }

    Icon icon_;
    QColor color_;
    QColor ColorScheme::*role_;
};

}  // namespace

QPixmap dotPixmap(const QColor& color, int diameter) {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(int(diameter * dpr), int(diameter * dpr));
    // Unlike in iconPixmap(), the ratio is set before painting, so the painter works in logical
    // units: a diameter of 8 at ratio 2 is drawn as 8 but fills 16 device pixels.
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // An outline would be centred on the circle's edge and reach past the diameter.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    return pixmap;
}

// The QIcon takes ownership of the engine. The role must not be null here, because the colour
// passed beside it is an invalid QColor.
QIcon makeIcon(Icon icon, QColor ColorScheme::*role) {
    return QIcon(new LineIconEngine(icon, {}, role));
}

// The null role is what makes the engine use the fixed colour.
QIcon makeIcon(Icon icon, const QColor& color) {
    return QIcon(new LineIconEngine(icon, color, nullptr));
}

}  // namespace lirma
