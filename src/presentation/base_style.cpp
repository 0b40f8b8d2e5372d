/*
 * Paints and measures the application's widgets in the colours of one ColorScheme, on top of Qt's
 * Fusion style. Widgets choose their look through dynamic properties such as variant, card,
 * surfaceFill and tone. polish turns some of these into fonts, palettes and attributes, while the
 * drawing and measuring methods read properties anew at each call; a property changed later
 * therefore needs a new polish before it reaches the font or palette. buttonLook and fieldLook
 * turn properties and state into colours and paddings shared by painting and measuring, and
 * paintBox does most of the filling and stroking. Cases that are not handled here go on to Fusion
 * through QProxyStyle.
 */
#include "presentation/base_style.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QIconEngine>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace lirma {

namespace {

// The menu bar's overflow arrow ("more menus"), drawn when it is shown in the palette's text
// colour.
class OverflowArrowEngine : public QIconEngine {
public:
    // The arrows are laid out on a 16 by 16 grid scaled to the shorter side and centred, so they
    // keep their proportions in an oblong rectangle. In a 32 px square one unit is 2 px, the two
    // arrows start at x 8 and 18, and the pen is 3 px wide.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor color = QGuiApplication::palette().color(QPalette::ButtonText);
        // The existing alpha is multiplied, so a palette colour that is already translucent
        // becomes fainter still when disabled.
        if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.38);
        const qreal unit = std::min(rect.width(), rect.height()) / 16.0;
        const QPointF origin = QRectF(rect).center() - QPointF(8 * unit, 8 * unit);
        QPainterPath arrows;
        for (qreal x : {4.0, 9.0}) {
            arrows.moveTo(origin + QPointF(x * unit, 4 * unit));
            arrows.lineTo(origin + QPointF((x + 4) * unit, 8 * unit));
            arrows.lineTo(origin + QPointF(x * unit, 12 * unit));
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(color, 1.5 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(arrows);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new QPixmap holds undefined pixels, so it must be cleared before the arrows are
        // painted over it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    // The engine has no state of its own, so a fresh one equals a copy. The caller owns the
    // result.
    QIconEngine* clone() const override { return new OverflowArrowEngine; }
};

// Replaces the alpha instead of multiplying it: a colour that was half transparent becomes exactly
// as opaque as asked. The argument is a copy, so the scheme's own colour stays as it was.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

// The ring moves away from the primary colour in the direction that stands out: lighter in a dark
// scheme, darker in a light one. That keeps it visible on a control that is itself filled with
// primary.
QColor focusRingColor(const ColorScheme& c) {
    return c.dark ? c.primary.lighter(130) : c.primary.darker(120);
}
QColor hoverTint(const ColorScheme& c) { return withAlpha(c.onSurface, 0.08); }
QColor pressTint(const ColorScheme& c) { return withAlpha(c.onSurface, 0.14); }
QColor disabledFg(const ColorScheme& c) { return withAlpha(c.onSurface, 0.38); }

// The focus ring shows where the keyboard is; a click gives focus without drawing one.
bool keyboardFocus(const QStyleOption* option) {
    return (option->state & QStyle::State_HasFocus) &&
           (option->state & QStyle::State_KeyboardFocusChange);
}

// A missing widget and an unset property both give an empty string, so comparisons simply fail and
// the caller takes its default branch. A bool property reads as "true" or "false", which lets code
// set either a bool or a string.
QString prop(const QWidget* widget, const char* name) {
    return widget ? widget->property(name).toString() : QString();
}

// A rectangle with rounded corners; a pen of width `penWidth` is drawn wholly inside `rect`, its
// centre on a half pixel for odd widths so that one-pixel lines stay sharp at any scale.
QPainterPath roundedPath(const QRectF& rect, qreal tl, qreal tr, qreal br, qreal bl) {
    QPainterPath path;
    // Radii are cut to half the shorter side, so opposite arcs cannot overlap. A radius of 40 on a
    // box 60 px high becomes 30 and gives fully round ends.
    const qreal maxR = std::min(rect.width(), rect.height()) / 2;
    tl = std::min(tl, maxR), tr = std::min(tr, maxR), br = std::min(br, maxR),
    bl = std::min(bl, maxR);
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // arcTo takes the box of the whole circle, hence twice the radius, then a start angle and a
    // sweep. The path runs clockwise from the top left, so each corner sweeps by -90 degrees; a
    // zero radius leaves the sharp corner that the lines already make.
    if (tr > 0) path.arcTo(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0) path.arcTo(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0) path.arcTo(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0) path.arcTo(rect.left(), rect.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

// Radii in clockwise order from the top left. The order matters for brace lists: {8, 8, 0, 0}
// rounds the top and leaves the bottom square.
struct Corners {
    qreal tl = 0, tr = 0, br = 0, bl = 0;
    static Corners all(qreal r) { return {r, r, r, r}; }
};

// Fills `rect` with rounded corners and strokes a border of `width` inside it.
void paintBox(QPainter* p, const QRect& rect, Corners r, const QColor& fill,
              const QColor& border = {}, qreal width = 0) {
    // Pen, brush and render hints are restored at the end, so callers can go on painting with the
    // painter as they had it.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF outer(rect);
    // An invalid or fully transparent colour skips its step. Callers use this to draw a border
    // alone by passing {} as the fill, or a fill alone by leaving the border out.
    if (fill.isValid() && fill.alpha() > 0) {
        p->setPen(Qt::NoPen);
        p->setBrush(fill);
        p->drawPath(roundedPath(outer, r.tl, r.tr, r.br, r.bl));
    }
    if (border.isValid() && border.alpha() > 0 && width > 0) {
        // A pen straddles its path, so the path moves in by half the pen width and the radii
        // shrink by the same amount. With width 2 on a 100 by 40 box of radius 12, the path is 98
        // by 38 with radius 11, and the outer edge of the stroke follows the box exactly.
        const qreal h = width / 2;
        const QRectF inner = outer.adjusted(h, h, -h, -h);
        auto shrink = [h](qreal v) { return std::max<qreal>(0, v - h); };
        p->setPen(QPen(border, width));
        p->setBrush(Qt::NoBrush);
        p->drawPath(roundedPath(inner, shrink(r.tl), shrink(r.tr), shrink(r.br), shrink(r.bl)));
    }
    p->restore();
}

// The look of one push button from its properties and state.
struct ButtonLook {
    // Default-constructed colours are invalid, which paintBox skips; a variant that sets no border
    // colour therefore has no border.
    QColor bg, fg, border;
    qreal borderWidth = 0;
    Corners radius = Corners::all(20);
    int padX = 24;
    int minHeight = 40;
    bool noLeftBorder = false;
};

// Serves both drawControl and sizeFromContents. Paddings, minimum height and border width must
// depend on properties alone and not on state, or a button's size hint would change while the
// mouse moves over it. A variant that is missing or unknown ends in the last branch, the filled
// button.
ButtonLook buttonLook(const ColorScheme& c, const QWidget* widget, QStyle::State state) {
    const QString variant = prop(widget, "variant");
    const bool hover = state & QStyle::State_MouseOver;
    const bool pressed = state & QStyle::State_Sunken;
    const bool checked = state & QStyle::State_On;
    const bool enabled = state & QStyle::State_Enabled;
    const QColor primaryTint = withAlpha(c.primary, 0.08);
    ButtonLook b;
    // The size is applied before the variant, so variants that set their own height or radius
    // override it: a large chip is still 32 px high with radius 8, while a large outlined button
    // keeps 56 and 16.
    if (prop(widget, "buttonSize") == QLatin1String("large")) {
        b.minHeight = 56;
        b.radius = Corners::all(16);
    }
    if (variant == QLatin1String("outlined")) {
        b.bg = hover || pressed ? primaryTint : QColor(Qt::transparent);
        b.fg = c.primary;
        b.border = c.outline, b.borderWidth = 1;
    } else if (variant == QLatin1String("tonal")) {
        b.bg = hover || pressed ? c.secondaryContainer.darker(105) : c.secondaryContainer;
        b.fg = c.onSecondaryContainer;
    } else if (variant == QLatin1String("text")) {
        b.bg = hover || pressed ? primaryTint : QColor(Qt::transparent);
        b.fg = c.primary, b.padX = 12;
    } else if (variant == QLatin1String("danger")) {
        b.bg = c.error, b.fg = c.onError;
    } else if (variant == QLatin1String("dangerText")) {
        b.bg = hover || pressed ? withAlpha(c.error, 0.08) : QColor(Qt::transparent);
        b.fg = c.error, b.padX = 12;
    } else if (variant == QLatin1String("link")) {
        b.bg = Qt::transparent;
        b.fg = hover ? c.primary : c.onSurfaceVariant;
        b.minHeight = 24, b.padX = 4, b.radius = Corners::all(4);
    } else if (variant == QLatin1String("numpad")) {
        b.bg = pressed ? c.primaryContainer
                       : (hover ? c.surfaceContainerHighest : c.surfaceContainerHigh);
        b.fg = c.onSurface;
        // No minimum height and no padding, so the key adds nothing to its content's size. The
        // radius of 40 is cut to half the shorter side when drawn, which makes a square key of up
        // to 80 px a circle.
        b.minHeight = 0, b.padX = 0, b.radius = Corners::all(40);
    } else if (variant == QLatin1String("icon")) {
        // A bare icon on whatever is behind it.
        b.bg = Qt::transparent, b.fg = c.onSurface;
    } else if (variant == QLatin1String("chip")) {
        b.minHeight = 32, b.radius = Corners::all(8), b.padX = 12, b.borderWidth = 1;
        // A checked chip keeps its border but gives it the fill colour, so the outline disappears
        // without the chip changing size.
        if (checked) {
            b.bg = c.secondaryContainer, b.fg = c.onSecondaryContainer;
            b.border = c.secondaryContainer;
        } else {
            b.bg = hover ? c.surfaceContainerHigh : c.surfaceContainerLow;
            b.fg = c.onSurface, b.border = c.outlineVariant;
        }
    } else if (variant == QLatin1String("segment")) {
        b.padX = 16, b.borderWidth = 1, b.border = c.outline;
        b.bg = checked ? c.secondaryContainer : (hover ? hoverTint(c) : QColor(Qt::transparent));
        b.fg = checked ? c.onSecondaryContainer : c.onSurface;
        const QString segment = prop(widget, "segment");
        const bool rtl = widget && widget->layoutDirection() == Qt::RightToLeft;
        // The first segment is rounded on the side where reading starts.
        const bool roundLeft = (segment == QLatin1String("first")) != rtl;
        const bool roundRight = (segment == QLatin1String("last")) != rtl;
        b.radius = {roundLeft ? 20.0 : 0, roundRight ? 20.0 : 0, roundRight ? 20.0 : 0,
                    roundLeft ? 20.0 : 0};
        b.noLeftBorder = segment == QLatin1String("last");
    } else if (variant == QLatin1String("vote")) {
        // One choice among several (the vote options), drawn in the colour it comes with.
        b.radius = Corners::all(12);
        // The choice's own colour serves as text, border and a 15 percent tint of the background.
        // The selected border is 2 px against 1 px otherwise, and since sizeFromContents counts
        // the border, the size hint of a selected option is 2 px larger in each direction.
        if (prop(widget, "selected") == QLatin1String("true")) {
            const QColor color = QColor::fromString(prop(widget, "choiceColor"));
            b.bg = withAlpha(color, 0.15), b.fg = color, b.border = color, b.borderWidth = 2;
        } else {
            b.bg = Qt::transparent, b.fg = c.onSurface, b.borderWidth = 1;
            b.border = QColor::fromString(prop(widget, "choiceGrey"));
        }
    } else {
        b.fg = c.onPrimary;
        // Disabled is tested before pressed and hover, so a disabled button shows no reaction to
        // the mouse. The dark scheme shifts the primary colour by smaller steps than the light
        // one.
        if (!enabled) {
            b.bg = withAlpha(c.onSurface, 0.12), b.fg = disabledFg(c);
        } else if (pressed) {
            b.bg = c.dark ? c.primary.darker(110) : c.primary.darker(115);
        } else if (hover) {
            b.bg = c.dark ? c.primary.lighter(108) : c.primary.lighter(112);
        } else {
            b.bg = c.primary;
        }
    }
    return b;
}

// Sizes are in pixels, to match the pixel heights and paddings in ButtonLook.
struct ButtonFont {
    int px = 0;
    QFont::Weight weight = QFont::Normal;
    bool underline = false;
};

// Looks at properties and not at state, because the font is set in polish and not at each paint.
// After "variant", "buttonSize" or "selected" changes, the widget must be polished again for the
// new font to show.
ButtonFont buttonFont(const QWidget* widget) {
    const QString variant = prop(widget, "variant");
    if (variant == QLatin1String("link")) return {12, QFont::Normal, true};
    if (variant == QLatin1String("numpad")) return {26, QFont::Medium};
    if (variant == QLatin1String("chip") || variant == QLatin1String("segment")) {
        return {14, QFont::Medium};
    }
    if (variant == QLatin1String("vote")) {
        return {14, prop(widget, "selected") == QLatin1String("true") ? QFont::DemiBold
                                                                      : QFont::Normal};
    }
    const bool large = prop(widget, "buttonSize") == QLatin1String("large");
    return {large ? 15 : 14, QFont::DemiBold};
}

// The field look of line and text edits.
struct FieldLook {
    QColor bg, line;
    qreal lineWidth = 1;
    bool outlined = false;
    int padX = 12, padY = 8, minHeight = 32;
};

FieldLook fieldLook(const ColorScheme& c, const QWidget* widget, QStyle::State state) {
    FieldLook f;
    const QString variant = prop(widget, "variant");
    const bool focus = state & QStyle::State_HasFocus;
    f.bg = c.surfaceContainerHighest;
    f.line = c.onSurfaceVariant;
    if (focus) f.line = c.primary, f.lineWidth = 2;
    // Tested after focus, so a filled field marked invalid stays in the error colour while the
    // user types in it.
    if (prop(widget, "invalid") == QLatin1String("true")) f.line = c.error, f.lineWidth = 2;
    if (variant == QLatin1String("outlined")) {
        f.outlined = true;
        f.bg = Qt::transparent;
        f.line = focus ? c.primary : c.outline;
        f.lineWidth = focus ? 2 : 1;
    } else if (variant == QLatin1String("wordField")) {
        f.padX = 8, f.padY = 4, f.minHeight = 24;
    }
    if (qobject_cast<const QAbstractScrollArea*>(widget)) f.minHeight = 0;
    return f;
}

// QPlainTextEdit and QTextEdit are unrelated classes, so both casts are needed. A null widget
// gives false.
bool isTextEdit(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// The container that holds a combo box's list is a private Qt class, so it can be recognised by
// name alone.
bool isComboPopup(const QWidget* widget) {
    return widget && widget->parentWidget() &&
           widget->parentWidget()->inherits("QComboBoxPrivateContainer");
}

// Marks a font that came from this style. QWidget::setFont sets WA_SetFont whoever calls it, so
// without the mark a second polish would take the style's own font for one chosen by the code and
// leave an outdated size in place.
const char* const kStyleFont = "_lirma_styleFont";

// Sets the size and weight the style gives this kind of widget, unless the code chose a font.
void applyFont(QWidget* widget, const ButtonFont& choice) {
    if (widget->testAttribute(Qt::WA_SetFont) && !widget->property(kStyleFont).toBool()) return;
    // Starting from the widget's present font keeps its family; size, weight and underline are
    // replaced.
    QFont font = widget->font();
    font.setPixelSize(choice.px);
    font.setWeight(choice.weight);
    font.setUnderline(choice.underline);
    widget->setFont(font);
    widget->setProperty(kStyleFont, true);
}

// Maps a tone name to a scheme colour. A missing or unknown tone gives an invalid colour, which
// polish takes as leaving the text colour alone. Tone names are not role names: "onError" gives
// onErrorContainer and "warning" gives onWarningContainer.
QColor toneColor(const ColorScheme& c, const QString& tone) {
    if (tone == QLatin1String("muted")) return c.onSurfaceVariant;
    if (tone == QLatin1String("primary")) return c.primary;
    if (tone == QLatin1String("error")) return c.error;
    if (tone == QLatin1String("warning")) return c.onWarningContainer;
    if (tone == QLatin1String("success")) return c.success;
    if (tone == QLatin1String("onError")) return c.onErrorContainer;
    if (tone == QLatin1String("onPrimary")) return Qt::white;
    return {};
}

// The popup arrow of combo boxes, drawn from the app's own picture.
void paintExpandArrow(QPainter* p, const QRect& rect) {
    // Static, so the picture is parsed once, at the first combo box drawn, and reused by the later
    // ones.
    static QSvgRenderer renderer(QStringLiteral(":/assets/expand-more.svg"));
    // QRect::center() rounds down for even sizes: a 20 px square has its centre at 9, hence the 9
    // for a 20 px target. In the 28 px wide arrow area the picture gets 4 px on either side.
    const QRect target(rect.center().x() - 9, rect.center().y() - 9, 20, 20);
    renderer.render(p, target);
}

// With a margin of 2 on both sides, a bar 8 px thick leaves a handle 4 px thick. The extent is
// reported by pixelMetric and the margin taken off in subControlRect, so the two must be changed
// together.
constexpr int kScrollBarExtent = 8;
constexpr int kScrollBarMargin = 2;

}  // namespace

QColor schemeColor(const ColorScheme& c, const QString& role) {
    // "role", "role@alpha" or any colour name Qt reads ("#aarrggbb").
    const qsizetype at = role.indexOf(u'@');
    const QString name = at < 0 ? role : role.left(at);
    // The table holds pointers to members and not colours, so it can be static and still serve
    // whichever scheme is passed in. A new ColorScheme field needs a row here before a property
    // can name it.
    static const std::pair<const char*, QColor ColorScheme::*> roles[] = {
        {"primary", &ColorScheme::primary},
        {"onPrimary", &ColorScheme::onPrimary},
        {"primaryContainer", &ColorScheme::primaryContainer},
        {"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
        {"secondaryContainer", &ColorScheme::secondaryContainer},
        {"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
        {"surface", &ColorScheme::surface},
        {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
        {"surfaceContainer", &ColorScheme::surfaceContainer},
        {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
        {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest},
        {"onSurface", &ColorScheme::onSurface},
        {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
        {"outline", &ColorScheme::outline},
        {"outlineVariant", &ColorScheme::outlineVariant},
        {"error", &ColorScheme::error},
        {"onError", &ColorScheme::onError},
        {"errorContainer", &ColorScheme::errorContainer},
        {"onErrorContainer", &ColorScheme::onErrorContainer},
        {"warning", &ColorScheme::warning},
        {"warningContainer", &ColorScheme::warningContainer},
        {"onWarningContainer", &ColorScheme::onWarningContainer},
        {"success", &ColorScheme::success},
    };
    QColor color;
    for (const auto& [key, member] : roles) {
        if (name == QLatin1String(key)) {
            color = c.*member;
            break;
        }
    }
    // Names outside the table are tried as the two derived inverse roles and then as a Qt colour
    // name. An unknown name stays invalid, and paintBox then draws nothing for it.
    if (!color.isValid()) {
        if (name == QLatin1String("inverseSurface")) {
            color = c.dark ? c.onSurface : QColor(c.onSurface).lighter(130);
        } else if (name == QLatin1String("inverseOnSurface")) {
            color = c.dark ? c.surfaceContainer : c.surfaceContainerLow;
        } else {
            color = QColor::fromString(name);
        }
    }
    // The given alpha replaces the one the colour had. Text after the @ that is not a number
    // converts to 0, which makes the colour fully transparent.
    if (at >= 0 && color.isValid()) color.setAlphaF(role.mid(at + 1).toDouble());
    return color;
}

// QProxyStyle takes ownership of the Fusion style created here and passes on to it whatever the
// overrides leave alone.
BaseStyle::BaseStyle(const ColorScheme& scheme)
    : QProxyStyle(QStyleFactory::create("Fusion")), c_(scheme) {}

// Setting a colour without naming a group sets it for every group, so the Disabled entries have to
// come last or they would be overwritten.
QPalette BaseStyle::standardPalette() const {
    QPalette p;
    p.setColor(QPalette::Window, c_.surface);
    p.setColor(QPalette::WindowText, c_.onSurface);
    p.setColor(QPalette::Base, c_.surfaceContainerHighest);
    p.setColor(QPalette::AlternateBase, c_.surfaceContainer);
    p.setColor(QPalette::Text, c_.onSurface);
    // Half the text colour, as fields have always shown their hints.
    p.setColor(QPalette::PlaceholderText, withAlpha(c_.onSurface, 0.5));
    p.setColor(QPalette::Button, c_.surfaceContainerHigh);
    p.setColor(QPalette::ButtonText, c_.onSurface);
    p.setColor(QPalette::Highlight, c_.primary);
    p.setColor(QPalette::HighlightedText, c_.onPrimary);
    p.setColor(QPalette::Link, c_.primary);
    p.setColor(QPalette::ToolTipBase, c_.onSurface);
    p.setColor(QPalette::ToolTipText, c_.surface);
    p.setColor(QPalette::Mid, c_.outlineVariant);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledFg(c_));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledFg(c_));
    p.setColor(QPalette::Disabled, QPalette::Text, disabledFg(c_));
    return p;
}

// Push buttons, tool buttons, check boxes, tab bars, line edits and combo boxes return early, so
// the card, surface and textColor handling further down does not reach them.
void BaseStyle::polish(QWidget* w) {
    QProxyStyle::polish(w);
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // WA_Hover makes Qt repaint the widget when the mouse enters or leaves; without it the
        // hover colours would appear only with some later repaint.
        button->setAttribute(Qt::WA_Hover);
        applyFont(button, buttonFont(button));
        return;
    }
    if (qobject_cast<QToolButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QTabBar*>(w)) {
        w->setAttribute(Qt::WA_Hover);
        if (qobject_cast<QCheckBox*>(w)) applyFont(w, {15, QFont::Normal});
        if (qobject_cast<QTabBar*>(w)) applyFont(w, {14, QFont::DemiBold});
        return;
    }
    if (qobject_cast<QLineEdit*>(w)) {
        applyFont(w, {prop(w, "variant") == QLatin1String("wordField") ? 14 : 15, QFont::Normal});
        return;
    }
    if (qobject_cast<QComboBox*>(w)) {
        w->setAttribute(Qt::WA_Hover);
        applyFont(w, {15, QFont::Normal});
        return;
    }
    if (qobject_cast<QDialog*>(w)) {
        // A default-constructed palette carries just the roles set on it, and the others are still
        // inherited. The same holds for the other palettes built in this method. There is no
        // return here, so a dialog also gets the steps below.
        QPalette p;
        p.setColor(QPalette::Window, c_.surfaceContainerHigh);
        w->setPalette(p);
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        if (isTextEdit(w)) {
            // The field look is painted under the whole edit, the text area over it.
            applyFont(w, {15, QFont::Normal});
            area->viewport()->setAutoFillBackground(false);
        } else if (isComboPopup(w)) {
            // The list of a combo box lies in a window of its own, so it keeps an opaque
            // background and gets its colours through the palette instead of being made
            // see-through.
            QPalette p;
            p.setColor(QPalette::Base, c_.surfaceContainer);
            p.setColor(QPalette::Text, c_.onSurface);
            p.setColor(QPalette::Highlight, c_.secondaryContainer);
            p.setColor(QPalette::HighlightedText, c_.onSecondaryContainer);
            w->setPalette(p);
        } else {
            // Viewport and page stop filling themselves, so the surface behind the scroll area
            // shows through.
            area->viewport()->setAutoFillBackground(false);
            if (auto* scroll = qobject_cast<QScrollArea*>(w); scroll && scroll->widget()) {
                scroll->widget()->setAutoFillBackground(false);
            }
        }
        // A QListWidget is a scroll area too and has already passed through the branch above, so
        // its viewport is transparent by now. Hover is set on the viewport because that is the
        // widget which gets the mouse events.
        if (qobject_cast<QListWidget*>(w)) {
            applyFont(w, {15, QFont::Normal});
            area->viewport()->setAttribute(Qt::WA_Hover);
            QPalette p;
            p.setColor(QPalette::Text, c_.onSurface);
            p.setColor(QPalette::Highlight, c_.secondaryContainer);
            p.setColor(QPalette::HighlightedText, c_.onSecondaryContainer);
            w->setPalette(p);
        }
    }
    // A scroll area's page (QScrollArea fills it when it is set); the page shows what is behind.
    if (QWidget* parent = w->parentWidget();
        parent && parent->objectName() == QLatin1String("qt_scrollarea_viewport") &&
        qobject_cast<QScrollArea*>(parent->parentWidget())) {
        w->setAutoFillBackground(false);
    }
    // The same 4 px as in sizeFromContents; the maximum keeps a layout from stretching the bar.
    if (auto* bar = qobject_cast<QProgressBar*>(w)) bar->setMaximumHeight(4);
    // Matched by class and object name, so no header of these widgets is needed. Renaming one of
    // them without changing the text here would lose its background with no compile error.
    if (w->inherits("lirma::PageScaffold") || w->objectName() == QLatin1String("routerView") ||
        w->objectName() == QLatin1String("titleBar")) {
        w->setAutoFillBackground(true);
    }
    // Rows and cards that act, and the number pad, show the keyboard focus around themselves.
    if (w->inherits("lirma::ClickableFrame") || w->inherits("lirma::NumberPad")) {
        // WA_StyledBackground makes Qt call PE_Widget for a widget's background, which is where
        // drawPrimitive paints the cards, the surfaces and the focus ring.
        w->setAttribute(Qt::WA_Hover);
        w->setAttribute(Qt::WA_StyledBackground);
    }
    // Whether the property exists is what counts here, not its value. One added after the widget
    // was polished takes effect with the next polish.
    if (w->property("card").isValid() || w->property("surfaceFill").isValid() ||
        w->property("surfaceBorder").isValid() || w->property("surfaceHover").isValid()) {
        w->setAttribute(Qt::WA_StyledBackground);
        // The frame's margins follow its border (see SE_ShapedFrameContents).
        if (auto* frame = qobject_cast<QFrame*>(w)) frame->setFrameStyle(frame->frameStyle());
        // Hover is switched on just for the looks that change with it in PE_Widget, which spares
        // other surfaces the extra repaints.
        if (w->property("surfaceHover").isValid() || prop(w, "card") == QLatin1String("true")) {
            w->setAttribute(Qt::WA_Hover);
        }
    }
    // Text colours: a label's tone, or a colour the code gave ("textColor").
    QColor text = qobject_cast<QLabel*>(w) ? toneColor(c_, prop(w, "tone")) : QColor();
    // Read after the tone, so an explicit textColor wins on a label. It also works on widgets
    // other than labels, which have no tone.
    if (const QString role = prop(w, "textColor"); !role.isEmpty()) text = schemeColor(c_, role);
    if (text.isValid()) {
        QPalette p;
        // Widget kinds differ in the role they draw text with, so the three text roles get the
        // same colour.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            p.setColor(role, text);
        }
        w->setPalette(p);
    }
}

// Attributes, fonts and palettes set in polish stay on the widget. The mark left by applyFont lets
// the next polish replace the font.
void BaseStyle::unpolish(QWidget* w) { QProxyStyle::unpolish(w); }

// A case that returns has painted everything itself, even if that is nothing; one that breaks lets
// Fusion paint the element.
void BaseStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                              const QWidget* w) const {
    const ColorScheme& c = c_;
    switch (element) {
        case PE_Widget: {
            // The card property takes precedence: once it is set, the surface properties are not
            // looked at. An unrecognised card value paints no background, though the focus ring
            // below still applies.
            const QString card = prop(w, "card");
            QRect r = option->rect;
            if (!card.isEmpty()) {
                if (card == QLatin1String("true")) {
                    const bool hover = option->state & State_MouseOver;
                    paintBox(p, r, Corners::all(16),
                             hover ? c.surfaceContainer : c.surfaceContainerLow, c.outlineVariant,
                             1);
                } else if (card == QLatin1String("flat")) {
                    paintBox(p, r, Corners::all(16), c.surfaceContainerLow);
                } else if (card == QLatin1String("warning")) {
                    paintBox(p, r, Corners::all(12), c.warningContainer, c.warning, 1);
                } else if (card == QLatin1String("error")) {
                    paintBox(p, r, Corners::all(12), c.errorContainer);
                } else if (card == QLatin1String("white")) {
                    paintBox(p, r, Corners::all(16), Qt::white);
                }
            } else if (w) {
                // An unset radius converts to 0 and gives square corners. The shape "top" keeps
                // the two lower corners square, for a surface that ends at an edge below.
                const qreal radius = w->property("surfaceRadius").toReal();
                const Corners corners = prop(w, "surfaceShape") == QLatin1String("top")
                                            ? Corners{radius, radius, 0, 0}
                                            : Corners::all(radius);
                QColor fill = schemeColor(c, prop(w, "surfaceFill"));
                // Keyboard focus uses the hover fill as well, so someone moving with the keyboard
                // sees the same response as with the mouse.
                if ((option->state & State_MouseOver) || keyboardFocus(option)) {
                    if (const QString hover = prop(w, "surfaceHover"); !hover.isEmpty()) {
                        fill = schemeColor(c, hover);
                    }
                }
                // An unset border property gives an invalid colour, and paintBox then leaves the
                // border out.
                paintBox(p, r, corners, fill, schemeColor(c, prop(w, "surfaceBorder")), 1);
            }
            // Painted last, so that it lies over the fill and border.
            if (keyboardFocus(option) && w && w->focusPolicy() != Qt::NoFocus) {
                paintBox(p, r, Corners::all(12), {}, focusRingColor(c), 2);
            }
            return;
        }
        case PE_FrameFocusRect:
            // Every control draws its own focus ring.
            return;
        case PE_PanelLineEdit:
        case PE_FrameLineEdit: {
            // The panel case paints the complete field with its line, so a separate frame would
            // draw over it.
            if (element == PE_FrameLineEdit) return;
            const FieldLook f = fieldLook(c, w, option->state);
            const QRect r = option->rect;
            if (f.outlined) {
                paintBox(p, r, Corners::all(8), {}, f.line, f.lineWidth);
            } else {
                paintBox(p, r, {8, 8, 0, 0}, f.bg);
                // QRect::bottom() is the last pixel row inside, so 1 is added to reach the real
                // edge. For a field 40 px high at y 0 with a 2 px line, bottom() is 39 and the
                // line runs from y 38 to 40.
                QRectF line(r.left(), r.bottom() + 1 - f.lineWidth, r.width(), f.lineWidth);
                p->fillRect(line, f.line);
            }
            return;
        }
        case PE_IndicatorCheckBox: {
            const QRect r = option->rect;
            const bool on = option->state & State_On;
            QColor border =
                on || (option->state & State_MouseOver) ? c.primary : c.onSurfaceVariant;
            // Later tests win: disabled overrides focus, and focus overrides on and hover. A
            // ticked box is filled with the resulting border colour, so it follows the same order.
            if (keyboardFocus(option)) border = focusRingColor(c);
            if (!(option->state & State_Enabled)) border = disabledFg(c);
            paintBox(p, r, Corners::all(3), on ? border : QColor(), border, 2);
            if (on) {
                // A mark on the filled box, so that "on" does not rest on colour alone.
                p->save();
                p->setRenderHint(QPainter::Antialiasing);
                p->setPen(QPen(c.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                const QRectF b(r);
                // The mark is laid out on an 18 unit grid, the size pixelMetric gives for the
                // indicator, so one unit is normally one pixel.
                const qreal u = b.width() / 18.0;
                QPainterPath mark;
                mark.moveTo(b.left() + 4.5 * u, b.top() + 9.5 * u);
                mark.lineTo(b.left() + 7.5 * u, b.top() + 12.5 * u);
                mark.lineTo(b.left() + 13.5 * u, b.top() + 6 * u);
                p->drawPath(mark);
                p->restore();
            }
            return;
        }
        case PE_PanelItemViewItem: {
            // Other item views break out to Fusion's selection and hover painting.
            if (qobject_cast<const QListWidget*>(w)) {
                QColor fill;
                if (option->state & State_Selected) {
                    fill = c.secondaryContainer;
                } else if (option->state & State_MouseOver) {
                    fill = c.surfaceContainerHigh;
                }
                if (fill.isValid()) paintBox(p, option->rect, Corners::all(12), fill);
                return;
            }
            break;
        }
        case PE_PanelMenu:
        case PE_FrameMenu: {
            if (element == PE_FrameMenu) return;
            // The fill covers the whole rectangle and only the border is rounded. styleHint
            // switches the menu mask off, so the corners belong to the visible window and must be
            // painted too.
            p->fillRect(option->rect, c.surfaceContainer);
            paintBox(p, option->rect, Corners::all(8), {}, c.outlineVariant, 1);
            return;
        }
        case PE_PanelTipLabel:
            paintBox(p, option->rect, Corners::all(4), c.onSurface);
            return;
        // Each tab draws its own line in CE_TabBarTabShape, so the base line under the bar is left
        // out.
        case PE_FrameTabBarBase:
            return;
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, p, w);
}

// qstyleoption_cast gives null when the option is of another type; such calls break out of the
// switch and are drawn by Fusion.
void BaseStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                            const QWidget* w) const {
    const ColorScheme& c = c_;
    switch (element) {
        case CE_PushButton: {
            const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option);
            if (!b) break;
            const ButtonLook look = buttonLook(c, w, b->state);
            const QRect r = b->rect;
            if (look.noLeftBorder && look.borderWidth > 0) {
                // The segment before this one draws the shared edge.
                paintBox(p, r, look.radius, look.bg);
                p->save();
                p->setClipRect(r.adjusted(1, 0, 0, 0));
                // The outline box starts one border width further left, and the clip cuts that
                // edge away. With the button at x 100 and a 1 px border, the left stroke lies from
                // 99 to 100 while painting starts at 101, so the top, right and bottom edges
                // remain.
                paintBox(p, r.adjusted(-int(look.borderWidth), 0, 0, 0), look.radius, {},
                         look.border, look.borderWidth);
                p->restore();
            } else {
                paintBox(p, r, look.radius, look.bg, look.border, look.borderWidth);
            }
            if (keyboardFocus(b)) paintBox(p, r, look.radius, {}, focusRingColor(c), 2);
            // The option is const and belongs to the caller, so the colour, rectangle and state
            // for the label are changed on a copy.
            QStyleOptionButton label = *b;
            label.palette.setColor(QPalette::ButtonText, look.fg);
            // These insets mirror the additions in sizeFromContents and must change with them. A
            // last segment with padding 16 and border 1 loses 16 px on the left and 17 on the
            // right, the 33 px that the size hint added.
            const int bw = int(std::ceil(look.borderWidth));
            label.rect =
                r.adjusted(look.padX + (look.noLeftBorder ? 0 : bw), bw, -(look.padX + bw), -bw);
            // Fusion's label draws the icon and text centred in the given rectangle.
            label.state &= ~State_HasFocus;
            QProxyStyle::drawControl(CE_PushButtonLabel, &label, p, w);
            return;
        }
        case CE_ShapedFrame: {
            if (isTextEdit(w)) {
                // Here the real state is used, so the line thickens with focus. subElementRect
                // asks with State_None, which keeps the text from moving when that happens.
                const FieldLook f = fieldLook(c, w, option->state);
                const QRect r = option->rect;
                paintBox(p, r, {8, 8, 0, 0}, f.bg);
                p->fillRect(QRectF(r.left(), r.bottom() + 1 - f.lineWidth, r.width(), f.lineWidth),
                            f.line);
                return;
            }
            // Scroll areas, list views and plain frames have no frame of their own here.
            if (qobject_cast<const QAbstractScrollArea*>(w) || prop(w, "card").size()) return;
            break;
        }
        case CE_TabBarTabShape: {
            const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            if (!tab) break;
            const bool selected = tab->state & State_Selected;
            const QRect r = tab->rect;
            if (keyboardFocus(tab)) p->fillRect(r, hoverTint(c));
            // The line is measured up from the bottom edge, so the 3 px line of the selected tab
            // and the 2 px lines of its neighbours end at the same height.
            const int line = selected ? 3 : 2;
            p->fillRect(QRect(r.left(), r.bottom() + 1 - line, r.width(), line),
                        selected ? c.primary : c.outlineVariant);
            return;
        }
        case CE_TabBarTabLabel: {
            const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            if (!tab) break;
            QStyleOptionTab copy = *tab;
            // Both text roles are set on the copy, so the label has this colour whichever of them
            // it is drawn with. Focus is taken out of the state because the tab shape already
            // shows it as a tint.
            const QColor fg = (tab->state & State_Selected) ? c.primary : c.onSurfaceVariant;
            copy.palette.setColor(QPalette::WindowText, fg);
            copy.palette.setColor(QPalette::ButtonText, fg);
            copy.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &copy, p, w);
            return;
        }
        case CE_MenuItem: {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            if (!item) break;
            // sizeFromContents makes a separator 9 px high; the centre is then row 4, which leaves
            // 4 px above and 4 below the line.
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                p->fillRect(
                    QRect(item->rect.left(), item->rect.center().y(), item->rect.width(), 1),
                    c.outlineVariant);
                return;
            }
            const bool enabled = item->state & State_Enabled;
            if ((item->state & State_Selected) && enabled) p->fillRect(item->rect, hoverTint(c));
            p->save();
            p->setFont(item->font);
            p->setPen(enabled ? c.onSurface : disabledFg(c));
            // The 24 px on each side are the 48 px that sizeFromContents adds to the text width.
            const QRect text = item->rect.adjusted(24, 0, -24, 0);
            QString label = item->text;
            // Qt puts the shortcut after a tab in the item's text; that part is not painted, so
            // "Copy\tCtrl+C" shows as "Copy".
            const qsizetype tab = label.indexOf(u'\t');
            if (tab >= 0) label.truncate(tab);
            // AlignLeading follows the layout direction and puts the text on the right in
            // right-to-left languages. TextShowMnemonic turns an ampersand into an underline
            // instead of printing it.
            p->drawText(
                text,
                Qt::AlignVCenter | Qt::AlignLeading | Qt::TextShowMnemonic | Qt::TextSingleLine,
                label);
            p->restore();
            return;
        }
        case CE_MenuBarEmptyArea:
            p->fillRect(option->rect, c.surface);
            return;
        case CE_MenuBarItem: {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            if (!item) break;
            // The hover tint is translucent, so the plain surface has to be laid down first;
            // otherwise repeated repaints could add up to a darker tint.
            p->fillRect(item->rect, c.surface);
            if (item->state & (State_Selected | State_Sunken))
                p->fillRect(item->rect, hoverTint(c));
            p->save();
            p->setPen(c.onSurface);
            p->drawText(item->rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                        item->text);
            p->restore();
            return;
        }
        case CE_ProgressBar: {
            const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
            if (!bar) break;
            const QRect r = bar->rect;
            paintBox(p, r, Corners::all(2), c.primaryContainer);
            QRect chunk = r;
            // With a range from 0 to 200, a progress of 50 and a bar 120 px wide, the part is 0.25
            // and the chunk 30 px. The clamp matters because a QProgressBar that was reset reports
            // a value below its minimum, which would give a negative width.
            if (bar->maximum > bar->minimum) {
                const double part =
                    double(bar->progress - bar->minimum) / double(bar->maximum - bar->minimum);
                chunk.setWidth(int(r.width() * std::clamp(part, 0.0, 1.0)));
                // Right-to-left bars fill from the right: the chunk keeps its width and moves to
                // the far edge.
                if (bar->direction == Qt::RightToLeft) chunk.moveRight(r.right());
            } else {
                // Minimum equal to maximum is Qt's way of saying that the length of the work is
                // unknown. The bar then shows a chunk of a third of its width, and the branch
                // above also avoids a division by zero.
                chunk.setWidth(r.width() / 3);
            }
            if (chunk.width() > 0) paintBox(p, chunk, Corners::all(2), c.primary);
            return;
        }
        case CE_ItemViewItem: {
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
                // Without the focus flag Fusion draws no focus marking around the item. It still
                // calls back for PE_PanelItemViewItem, so list rows get their background from
                // drawPrimitive.
                QStyleOptionViewItem copy = *item;
                copy.state &= ~State_HasFocus;
                QProxyStyle::drawControl(element, &copy, p, w);
                return;
            }
            break;
        }
        default:
            break;
    }
    QProxyStyle::drawControl(element, option, p, w);
}

void BaseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* p, const QWidget* w) const {
    const ColorScheme& c = c_;
    switch (control) {
        case CC_ToolButton: {
            const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(option);
            if (!tb) break;
            // Pressed or checked wins over hover and focus, and a disabled button loses its fill
            // whatever its state. The fill stays invalid when nothing applies, so the button is
            // then a bare icon.
            QColor fill;
            if (tb->state & (State_Sunken | State_On)) {
                fill = pressTint(c);
            } else if ((tb->state & State_MouseOver) || keyboardFocus(tb)) {
                fill = hoverTint(c);
            }
            if (!(tb->state & State_Enabled)) fill = QColor();
            paintBox(p, tb->rect, Corners::all(20), fill);
            if (keyboardFocus(tb))
                paintBox(p, tb->rect, Corners::all(20), {}, focusRingColor(c), 2);
            QStyleOptionToolButton label = *tb;
            label.palette.setColor(QPalette::ButtonText, c.onSurface);
            label.state &= ~(State_Sunken | State_HasFocus);
            proxy()->drawControl(CE_ToolButtonLabel, &label, p, w);
            if ((tb->features & QStyleOptionToolButton::HasMenu) &&
                !(tb->features & QStyleOptionToolButton::MenuButtonPopup)) {
                // A button that opens a menu says so with a small arrow in its corner.
                const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, tb, w);
                const QRect r = tb->rect;
                QStyleOptionToolButton arrow = label;
                arrow.rect =
                    QRect(r.right() + 5 - mbi, r.y() + r.height() - mbi + 4, mbi - 6, mbi - 6);
                arrow.rect = visualRect(tb->direction, r, arrow.rect);
                proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, p, w);
            }
            return;
        }
        case CC_ComboBox: {
            const auto* cb = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            if (!cb) break;
            const bool focus = cb->state & State_HasFocus;
            // The border is drawn inside the rectangle, so the thicker one for focus does not
            // change the size of the box. Its text is not drawn here; Qt asks for that as a
            // separate control element.
            paintBox(p, cb->rect, Corners::all(8), c.surfaceContainerHighest,
                     focus ? c.primary : c.outline, focus ? 2 : 1);
            paintExpandArrow(p, subControlRect(CC_ComboBox, cb, SC_ComboBoxArrow, w));
            return;
        }
        case CC_ScrollBar: {
            const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(option);
            if (!sb) break;
            // Only the handle is painted, without a groove or arrow buttons. Its radius of 3 is
            // cut to 2 at the normal thickness of 4 px, which rounds the ends fully.
            const QRect handle = subControlRect(CC_ScrollBar, sb, SC_ScrollBarSlider, w);
            if (handle.isValid()) paintBox(p, handle, Corners::all(3), c.outlineVariant);
            return;
        }
        default:
            break;
    }
    QProxyStyle::drawComplexControl(control, option, p, w);
}

QRect BaseStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* w) const {
    switch (element) {
        case SE_LineEditContents: {
            const FieldLook f = fieldLook(c_, w, option->state);
            // An outlined field gives up its line width on all four sides, a filled one just at
            // the bottom. Without focus a filled field loses 12 px left and right, 8 at the top
            // and 9 at the bottom, the same 24 by 17 that CT_LineEdit adds.
            const int border = f.outlined ? int(f.lineWidth) : 0;
            const int bottom = f.outlined ? border : int(f.lineWidth);
            return option->rect.adjusted(f.padX + border, f.padY + border, -(f.padX + border),
                                         -(f.padY + bottom));
        }
        case SE_ShapedFrameContents: {
            // A card's border takes its place from what the card holds.
            const QString card = prop(w, "card");
            if (card == QLatin1String("true") || card == QLatin1String("warning") ||
                !prop(w, "surfaceBorder").isEmpty()) {
                return option->rect.adjusted(1, 1, -1, -1);
            }
            if (isTextEdit(w)) {
                // State_None gives the insets of a field without focus. The extra 1 at the bottom
                // is for the line; the thicker focus line reaches into the padding instead of
                // pushing the text.
                const FieldLook f = fieldLook(c_, w, State_None);
                return option->rect.adjusted(f.padX, f.padY, -f.padX, -(f.padY + 1));
            }
            // No frame is drawn for these areas in CE_ShapedFrame and their frame width is 0 in
            // pixelMetric, so the contents take the whole rectangle. Combo popups keep Fusion's
            // frame.
            if (qobject_cast<const QAbstractScrollArea*>(w) && !isComboPopup(w)) {
                return option->rect;
            }
            break;
        }
        case SE_ItemViewItemText:
            // These insets add up to the 24 by 20 px that CT_ItemViewItem adds to a row; changing
            // one without the other would cramp or cut the text.
            if (qobject_cast<const QListWidget*>(w)) {
                return visualRect(option->direction, option->rect,
                                  option->rect.adjusted(12, 10, -12, -10));
            }
            break;
        case SE_PushButtonFocusRect:
            return option->rect;
        default:
            break;
    }
    return QProxyStyle::subElementRect(element, option, w);
}

QRect BaseStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl sub, const QWidget* w) const {
    switch (control) {
        case CC_ComboBox: {
            const QRect r = option->rect;
            // CT_ComboBox repeats these numbers in its sums, so both places change together. In a
            // box 100 px wide the edit field covers x 13 to 70 and the arrow 71 to 98, so the two
            // meet without overlapping.
            constexpr int border = 1, padX = 12, padY = 6, dropDown = 28;
            switch (sub) {
                case SC_ComboBoxFrame:
                    return r;
                // The arrow's place takes the right padding in.
                case SC_ComboBoxArrow:
                    return visualRect(option->direction, r,
                                      QRect(r.right() - border - dropDown + 1, r.top() + border,
                                            dropDown, r.height() - 2 * border));
                case SC_ComboBoxEditField:
                    return visualRect(option->direction, r,
                                      r.adjusted(border + padX, border + padY, -(border + dropDown),
                                                 -(border + padY)));
                case SC_ComboBoxListBoxPopup:
                    return r;
                default:
                    break;
            }
            break;
        }
        case CC_ScrollBar: {
            const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(option);
            if (!sb) break;
            const bool horizontal = sb->orientation == Qt::Horizontal;
            // The groove keeps the margin clear on all sides, and the other parts of the bar are
            // measured along it.
            const QRect groove = option->rect.adjusted(kScrollBarMargin, kScrollBarMargin,
                                                       -kScrollBarMargin, -kScrollBarMargin);
            const int length = horizontal ? groove.width() : groove.height();
            const int range = sb->maximum - sb->minimum;
            // When there is nothing to scroll the handle fills the whole groove and starts at 0.
            int handle = length;
            if (range > 0) {
                // The handle takes the share of the content that is visible: a groove of 200 px
                // with a range of 300 and a page of 100 gives 200 * 100 / 400 = 50 px. The product
                // is computed in 64 bits, because a long document could overflow an int.
                handle = int(qint64(length) * sb->pageStep / (range + sb->pageStep));
                // At least 32 px so that it can be grabbed, but never longer than the groove.
                // std::clamp requires its lower bound not to exceed the upper one, hence the inner
                // min for very short bars.
                handle = std::clamp(handle, std::min(32, length), length);
            }
            // The handle can travel the groove less its own length. In the example above that is
            // 150 px, so position 150 of 300 starts the handle at 75.
            const int start =
                range > 0 ? sliderPositionFromValue(sb->minimum, sb->maximum, sb->sliderPosition,
                                                    length - handle, sb->upsideDown)
                          : 0;
            // Turns an offset and a length along the bar into a rectangle, so the parts below need
            // no separate code for horizontal and vertical.
            auto along = [&](int from, int len) {
                return horizontal ? QRect(groove.left() + from, groove.top(), len, groove.height())
                                  : QRect(groove.left(), groove.top() + from, groove.width(), len);
            };
            QRect result;
            switch (sub) {
                case SC_ScrollBarGroove:
                    result = groove;
                    break;
                case SC_ScrollBarSlider:
                    result = along(start, handle);
                    break;
                case SC_ScrollBarSubPage:
                    result = along(0, start);
                    break;
                case SC_ScrollBarAddPage:
                    // The part before the handle, the handle and this one together cover the
                    // groove without gaps, so a click in it meets one of the three.
                    result = along(start + handle, length - start - handle);
                    break;
                default:
                    // An empty rectangle leaves the arrow buttons no place, so the mouse cannot
                    // hit them.
                    return {};
            }
            // Horizontal bars are mirrored in right-to-left layouts; direction has no meaning for
            // vertical ones.
            return horizontal ? visualRect(option->direction, option->rect, result) : result;
        }
        default:
            break;
    }
    return QProxyStyle::subControlRect(control, option, sub, w);
}

QSize BaseStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* w) const {
    switch (type) {
        case CT_PushButton: {
            // Of the look only paddings, border and minimum height are used here, and those do not
            // depend on state. A plain button with a 60 by 18 text becomes 60 + 48 = 108 wide and
            // 40 high; an outlined one is 2 px larger both ways for its border.
            const ButtonLook look = buttonLook(c_, w, option->state | State_Enabled);
            const int bw = int(std::ceil(look.borderWidth));
            const int left = look.noLeftBorder ? 0 : bw;
            return QSize(size.width() + 2 * look.padX + left + bw,
                         std::max(size.height(), look.minHeight) + 2 * bw);
        }
        case CT_ToolButton: {
            // A 40 px target with a pixel of room around it, as tool buttons have always had;
            // one that opens a menu has room for its corner arrow.
            const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(option);
            const bool arrow = tb && (tb->features & QStyleOptionToolButton::HasMenu) &&
                               !(tb->features & QStyleOptionToolButton::MenuButtonPopup);
            return (size + QSize(arrow ? 4 : 0, 0)).expandedTo(QSize(42, 42));
        }
        case CT_LineEdit: {
            // Asked without focus, so the hint stays the same when the field gains it. A 100 by 20
            // text in a filled field gives 100 + 24 = 124 by 32 + 16 + 1 = 49.
            const FieldLook f = fieldLook(c_, w, State_None);
            const int border = f.outlined ? 2 : 1;
            return QSize(size.width() + 2 * f.padX + (f.outlined ? 2 : 0),
                         std::max(size.height(), f.minHeight) + 2 * f.padY + border);
        }
        case CT_ComboBox:
            // Width adds two 1 px borders, two paddings of 12 and the arrow's 28; height adds two
            // paddings of 6 and the borders. The content counts as at least 28 px high, so no box
            // is lower than 42.
            return QSize(size.width() + 2 + 24 + 28, std::max(size.height(), 28) + 12 + 2);
        case CT_TabBarTab:
            // Room for the 3 px line that marks the selected tab.
            return QSize(size.width(), size.height() + 3);
        case CT_MenuItem: {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
                return {size.width(), 9};
            const QFontMetrics fm(item ? item->font : QFont());
            // The 48 is the text inset that drawControl takes off again. The text is measured
            // whole, with any shortcut after the tab, although that part is not painted.
            return QSize(fm.horizontalAdvance(item ? item->text : QString()) + 48,
                         fm.height() + 20);
        }
        case CT_ItemViewItem:
            if (qobject_cast<const QListWidget*>(w)) {
                return QProxyStyle::sizeFromContents(type, option, size, w) + QSize(24, 20);
            }
            break;
        case CT_ProgressBar:
            return QSize(size.width(), 4);
        default:
            break;
    }
    return QProxyStyle::sizeFromContents(type, option, size, w);
}

int BaseStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* w) const {
    switch (metric) {
        case PM_ScrollBarExtent:
            return kScrollBarExtent;
        case PM_ScrollBarSliderMin:
            return 32;
        // Matches the 18 unit grid of the check mark in drawPrimitive.
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 18;
        case PM_CheckBoxLabelSpacing:
            return 12;
        case PM_TabBarTabHSpace:
            return 32;
        case PM_TabBarTabVSpace:
            return 24;
        // Tabs neither overlap nor shift when selected, so the lines that they draw along their
        // bottoms join into one.
        case PM_TabBarTabOverlap:
        case PM_TabBarBaseOverlap:
        case PM_TabBarTabShiftHorizontal:
        case PM_TabBarTabShiftVertical:
            return 0;
        case PM_MenuVMargin:
            return 8;
        case PM_MenuHMargin:
            return 0;
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuBarPanelWidth:
        case PM_MenuBarVMargin:
        case PM_MenuBarHMargin:
            return 0;
        case PM_ToolTipLabelFrameWidth:
            return 6;
        // The label stays in place while a button is pressed; the background alone shows the
        // press.
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
            return 0;
        case PM_DefaultFrameWidth:
            // Zero agrees with subElementRect, which gives these areas their whole rectangle.
            // Combo popups, and calls without a widget, go on to Fusion's value.
            if (qobject_cast<const QAbstractScrollArea*>(w) && !isComboPopup(w)) return 0;
            break;
        default:
            break;
    }
    return QProxyStyle::pixelMetric(metric, option, w);
}

int BaseStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* w,
                         QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_LineEdit_PasswordCharacter:
            // A field can bring its own masking character as a number, the character's Unicode
            // code point; the others keep Fusion's.
            return w && w->property("passwordCharacter").isValid()
                       ? w->property("passwordCharacter").toInt()
                       : QProxyStyle::styleHint(hint, option, w, returnData);
        case SH_ComboBox_Popup:
            // A plain list under the box, in the box's colours.
            return 0;
        case SH_Menu_Scrollable:
        case SH_Menu_FlashTriggeredItem:
            return 0;
        // Without masks, tool tips and menus stay rectangular windows, whatever rounded shape is
        // painted in them.
        case SH_ToolTip_Mask:
        case SH_Menu_Mask:
            return 0;
        default:
            break;
    }
    return QProxyStyle::styleHint(hint, option, w, returnData);
}

// QIcon takes ownership of the engine passed to it, so the one created here needs no delete.
QIcon BaseStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                              const QWidget* widget) const {
    // Fusion reads this one from a PNG, and Qt's first image read probes every image-format
    // plugin (four libraries loaded before the first frame, for an arrow that shows only when
    // the menus do not fit).
    if (which == SP_ToolBarHorizontalExtensionButton) return QIcon(new OverflowArrowEngine);
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace lirma
