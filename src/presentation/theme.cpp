/*
 * Turns one seed colour into a light or dark colour scheme and installs it on the application as
 * style, palette, default font and style sheet. generate() converts the seed to lightness, chroma
 * and hue and picks each role's colour at a fixed lightness; apply() stores the result in
 * g_scheme, which scheme() hands out, and builds the palette and sheet from it. Widgets choose a
 * variant or tone through dynamic properties that the sheet's selectors match, set with
 * setStyleProperty(). Without a forced choice, light or dark comes from the platform's palette,
 * which has to be read before apply() replaces it.
 */
#include "presentation/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace lirma {

namespace {

// CIE LCh(ab) <-> sRGB, enough to walk a hue at a fixed perceptual lightness ("tone").
struct Lch {
    // Lightness runs from 0 (black) to 100 (white), chroma from 0 (grey) upwards with no fixed
    // limit, and hue is an angle in radians as std::atan2 gives it.
    double l, c, h;
};

// Undoes the sRGB transfer curve for one channel in 0..1, because the matrices in toLch() hold
// only for linear light. A channel of 0.5 becomes about 0.214.
double srgbToLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// Negative input takes the straight branch and stays negative. fromLch() depends on this: a colour
// outside sRGB must show up as a channel below 0, where std::pow would give NaN.
double linearToSrgb(double v) {
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}
// The cube root gets infinitely steep at 0, so a straight line replaces it for very dark values.
// Both branches meet at t = 216/24389, where each gives 24/116, about 0.207.
double labF(double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}
// Exact inverse of labF(): the test cubes t so that both functions switch branch at the same
// colour. For t = 16/116 the straight branch gives 0, which is black.
double labFInv(double t) {
    return t * t * t > 216.0 / 24389.0 ? t * t * t : (116 * t - 16) / (24389.0 / 27.0);
}

// The menu bar's overflow arrow ("more menus"), drawn when it is shown in the palette's text
// colour.
class OverflowArrowEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The colour is looked up at every paint, so an icon made before a theme change is drawn
        // in the new colour without being rebuilt.
        QColor color = QGuiApplication::palette().color(QPalette::ButtonText);
        if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.38);
        // The arrows are designed on a 16 by 16 grid, scaled by the shorter side and centred, so
        // they keep their shape in an oblong rectangle. In 32 by 20 pixels a unit is 1.25 and the
        // pen is 1.875 wide.
        const qreal unit = std::min(rect.width(), rect.height()) / 16.0;
        const QPointF origin = QRectF(rect).center() - QPointF(8 * unit, 8 * unit);
        QPainterPath arrows;
        // Two chevrons side by side, starting at grid columns 4 and 9; each is 4 units wide and 8
        // high.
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
        // A new QPixmap has undefined content, so it is cleared before the arrows are drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    // The engine holds no state, so a fresh one serves as a copy.
    QIconEngine* clone() const override { return new OverflowArrowEngine; }
};

// Fusion, with the one standard icon the main window asks for at start drawn here: Fusion reads
// it from a PNG, and Qt's first image read probes every image-format plugin (four libraries
// loaded before the first frame, for an arrow that shows only when the menus do not fit).
class BaseStyle : public QProxyStyle {
public:
    // The proxy style takes ownership of the Fusion style it wraps, and whatever is not overridden
    // here is passed on to it.
    BaseStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // QIcon takes ownership of the engine.
        if (which == SP_ToolBarHorizontalExtensionButton) return QIcon(new OverflowArrowEngine);
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// The D65 reference white with its luminance scaled to 1. Dividing by it puts white at lightness
// 100 with chroma near 0; toLch() and fromLch() must use the same values to undo each other.
constexpr double kWx = 0.95047, kWy = 1.0, kWz = 1.08883;

// Goes from sRGB through linear light and XYZ to Lab, then writes a and b as length and angle. For
// pure white x, y and z come out at about 0.95, 1 and 1.09, giving lightness 100. For a grey the
// hue is the angle of two values near 0 and carries no meaning.
Lch toLch(QColor color) {
    double r = srgbToLinear(color.redF()), g = srgbToLinear(color.greenF()),
           b = srgbToLinear(color.blueF());
    double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    double fx = labF(x / kWx), fy = labF(y / kWy), fz = labF(z / kWz);
    double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
    return {l, std::hypot(a, bb), std::atan2(bb, a)};
}

// The colour of the given lightness and hue with the most chroma up to `c` that sRGB can show.
QColor fromLch(double l, double c, double h) {
    // Lightness and hue stay fixed while chroma drops by 1 per round, so a colour that does not
    // fit gets duller but keeps its contrast. The first fit is the most vivid one among the steps
    // tried.
    for (double chroma = c; chroma >= 0; chroma -= 1.0) {
        double a = chroma * std::cos(h), b = chroma * std::sin(h);
        double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
        double x = kWx * labFInv(fx), y = kWy * labFInv(fy), z = kWz * labFInv(fz);
        double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
        double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
        double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
        r = linearToSrgb(r), g = linearToSrgb(g), bl = linearToSrgb(bl);
        // The rounded matrix coefficients push even exact colours slightly out of range: white at
        // chroma 0 gives a green of about 1.00003. The tolerance accepts that and the clamp below
        // trims it.
        constexpr double eps = 1e-4;
        if (r >= -eps && r <= 1 + eps && g >= -eps && g <= 1 + eps && bl >= -eps && bl <= 1 + eps) {
            return QColor::fromRgbF(std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0),
                                    std::clamp(bl, 0.0, 1.0));
        }
    }
    // Reached when no step fitted. With c = 52.3 the last chroma tried is 0.3, not 0, so the grey
    // of the same lightness is worked out directly.
    double v = linearToSrgb(labFInv((l + 16) / 116));
    return QColor::fromRgbF(v, v, v);
}

// One hue with a chroma ceiling, called with a lightness: tone 0 is black, tone 100 white, and the
// tones between are shades of the same colour.
struct Tonal {
    double c, h;
    QColor operator()(double tone) const { return fromLch(tone, c, h); }
};

// Empty while no explicit choice has been made. apply() fills it when given a choice, and a later
// apply() without one keeps that choice.
std::optional<bool> g_forced;
// Gives scheme() light colours before the first apply(). This runs during static initialisation,
// before a QApplication exists, so generate() must keep to plain colour arithmetic and not use
// fonts, palettes or the globals defined further down.
ColorScheme g_scheme = Theme::generate(QColor::fromRgb(Theme::kSeed), false);

class SystemThemeWatcher : public QObject {
public:
    // The application is also the parent, so the watcher is deleted with it and app_ cannot
    // outlive its target.
    explicit SystemThemeWatcher(QApplication& app) : QObject(&app), app_(app) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object is shown the events of every object in it, hence the
        // check of the target. An explicit choice in g_forced takes precedence over the platform.
        if (watched == &app_ && event->type() == QEvent::ThemeChange && !g_forced) {
            bool dark = Theme::systemPrefersDark();
            if (dark != g_scheme.dark) Theme::apply(app_);
        }
        // The event is only observed; returning true would keep it from the application.
        return false;
    }

private:
    QApplication& app_;
};

// The platform's choice and whether it has been read. It is kept because the application palette
// is our own once apply() has run and no longer tells anything about the platform.
bool g_systemDark = false;
bool g_systemKnown = false;

}  // namespace

// Text and ground are paired by distance in tone, since contrast depends on lightness and hardly
// on hue. Light primary 40 under onPrimary 100 gives a contrast of about 6.5 to 1, dark primary 80
// under 20 about 7.7 to 1. Moving one tone of a pair therefore means checking the other.
ColorScheme Theme::generate(QColor seed, bool dark) {
    Lch s = toLch(seed);
    // A dull seed still has to give a visible accent: a seed chroma of 20 is raised to 48, while
    // one of 70 stays as it is.
    Tonal primary{std::max(s.c, 48.0), s.h};
    Tonal secondary{16, s.h};
    // Greys with a trace of the seed's hue, so surfaces and outlines match the accent.
    Tonal neutral{4, s.h};
    Tonal neutralVariant{8, s.h};
    // These hues are fixed angles in radians (0.55 is about 32 degrees), so another seed does not
    // change what a status colour says. The chroma is a ceiling that fromLch() lowers where sRGB
    // cannot show it.
    Tonal error{70, 0.55};    // a warm red
    Tonal warning{75, 1.15};  // orange
    Tonal success{55, 2.5};   // green

    ColorScheme c;
    c.dark = dark;
    if (!dark) {
        c.primary = primary(40), c.onPrimary = primary(100);
        c.primaryContainer = primary(90), c.onPrimaryContainer = primary(10);
        c.secondary = secondary(40), c.onSecondary = secondary(100);
        c.secondaryContainer = secondary(90), c.onSecondaryContainer = secondary(10);
        c.surface = neutral(98), c.surfaceDim = neutral(87);
        // In the light scheme a higher container is darker, from 96 down to 90; the dark scheme
        // goes the other way, from 10 up to 22. Either way it moves away from the page's surface.
        c.surfaceContainerLow = neutral(96), c.surfaceContainer = neutral(94);
        c.surfaceContainerHigh = neutral(92), c.surfaceContainerHighest = neutral(90);
        c.onSurface = neutral(10), c.onSurfaceVariant = neutralVariant(30);
        c.outline = neutralVariant(50), c.outlineVariant = neutralVariant(80);
        c.error = error(40), c.onError = error(100);
        c.errorContainer = error(90), c.onErrorContainer = error(10);
        c.warning = warning(55), c.warningContainer = warning(92),
        c.onWarningContainer = warning(20);
        c.success = success(48);
    } else {
        c.primary = primary(80), c.onPrimary = primary(20);
        c.primaryContainer = primary(30), c.onPrimaryContainer = primary(90);
        c.secondary = secondary(80), c.onSecondary = secondary(20);
        c.secondaryContainer = secondary(30), c.onSecondaryContainer = secondary(90);
        c.surface = neutral(6), c.surfaceDim = neutral(6);
        c.surfaceContainerLow = neutral(10), c.surfaceContainer = neutral(12);
        c.surfaceContainerHigh = neutral(17), c.surfaceContainerHighest = neutral(22);
        c.onSurface = neutral(90), c.onSurfaceVariant = neutralVariant(80);
        c.outline = neutralVariant(60), c.outlineVariant = neutralVariant(30);
        c.error = error(80), c.onError = error(20);
        c.errorContainer = error(30), c.onErrorContainer = error(90);
        c.warning = warning(75), c.warningContainer = warning(25),
        c.onWarningContainer = warning(90);
        c.success = success(75);
    }
    // Black at alpha 110 of 255, about 43 percent, in both schemes.
    c.scrim = QColor(0, 0, 0, 110);
    return c;
}

// The reference stays valid and shows the new colours after apply(), which assigns to the same
// object. A QColor copied out of it keeps the old colour.
const ColorScheme& Theme::scheme() { return g_scheme; }

bool Theme::systemPrefersDark() {
    if (!g_systemKnown) {
        // The palette the platform gives before ours is installed tells its light/dark choice.
        QPalette platform = QGuiApplication::palette();
        // lightness() runs from 0 to 255, so the window colour is split at the middle: #202020
        // gives 32 and counts as dark, #f0f0f0 gives 240 and counts as light.
        g_systemDark = platform.color(QPalette::Window).lightness() < 128;
        g_systemKnown = true;
    }
    return g_systemDark;
}

void Theme::followSystem(QApplication& app) {
    // Asked here only to store the answer while the platform's palette is still in place. An
    // apply() with an explicit choice installs our palette without asking, so this call belongs
    // before it.
    systemPrefersDark();
    app.installEventFilter(new SystemThemeWatcher(app));
}

namespace {

// The first installed family of a preference list. A QFont given the whole list makes the font
// database look up fallbacks for every missing name each time a new size or weight is first
// measured, which is most of the first frame's font work; the answer never changes in a run.
QString firstInstalled(std::initializer_list<const char*> preferred) {
    // One listing of the installed families: asking hasFamily() for a missing name costs a
    // fontconfig fallback search each time.
    static const QStringList installed = QFontDatabase::families();
    // The order of the list is the order of preference: with only Noto Sans and DejaVu Sans
    // installed, textFamily() gives Noto Sans.
    for (const char* family : preferred) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) {
            return QString::fromLatin1(family);
        }
    }
    // With none installed the last name is returned anyway and Qt substitutes a font for it. The
    // list must not be empty.
    return QString::fromLatin1(*std::prev(preferred.end()));
}

// The family is worked out at the first call, not in a namespace-level variable, because the font
// database needs the application object to exist.
const QString& textFamily() {
    static const QString family = firstInstalled(
        {"Inter", "SF Pro Text", "Segoe UI", "Noto Sans", "Nimbus Sans", "DejaVu Sans"});
    return family;
}

const QString& monospaceFamily() {
    static const QString family =
        firstInstalled({"SF Mono", "JetBrains Mono", "Noto Sans Mono", "DejaVu Sans Mono"});
    return family;
}

}  // namespace

QFont Theme::font(TextStyle style) {
    QFont f;
    f.setFamily(textFamily());
    // Without hinting, glyph outlines are not snapped to the pixel grid, which keeps their shapes
    // and spacing even across sizes.
    f.setHintingPreference(QFont::PreferNoHinting);
    auto set = [&](int px, QFont::Weight w) {
        f.setPixelSize(px);
        f.setWeight(w);
    };
    // There is no default label, so a compiler can warn when a new style lacks a case; such a
    // style would keep Qt's default size and weight.
    switch (style) {
        case TextStyle::DisplaySmall:
            set(34, QFont::Bold);
            break;
        case TextStyle::HeadlineMedium:
            set(28, QFont::Bold);
            break;
        case TextStyle::HeadlineSmall:
            set(22, QFont::DemiBold);
            break;
        case TextStyle::TitleLarge:
            set(20, QFont::DemiBold);
            break;
        // Same 16 pixels as BodyLarge, told apart by weight alone; LabelLarge and BodyMedium share
        // 14 pixels in the same way.
        case TextStyle::TitleMedium:
            set(16, QFont::DemiBold);
            break;
        case TextStyle::BodyLarge:
            set(16, QFont::Normal);
            break;
        case TextStyle::BodyMedium:
            set(14, QFont::Normal);
            break;
        case TextStyle::BodySmall:
            set(12, QFont::Normal);
            break;
        case TextStyle::LabelLarge:
            set(14, QFont::DemiBold);
            break;
        case TextStyle::LabelSmall:
            set(11, QFont::Medium);
            break;
    }
    return f;
}

QFont Theme::monospaceFont(int pixelSize) {
    QFont f;
    f.setFamily(monospaceFamily());
    // If the family is not installed, the hint steers Qt's substitution towards another
    // fixed-width font.
    f.setStyleHint(QFont::Monospace);
    // QFont refuses a pixel size of 0 or less, so such a value means the default of 14.
    f.setPixelSize(pixelSize > 0 ? pixelSize : 14);
    return f;
}

QString Theme::styleSheet(const ColorScheme& c) {
    // Written as #AARRGGBB, the order in which Qt style sheets read eight digits.
    auto n = [](const QColor& color) { return color.name(QColor::HexArgb); };
    // Takes alpha as 0..1 and writes it as 0..255, rounded down: 0.08 becomes 20 and 0.38 becomes
    // 96.
    auto rgba = [](const QColor& color, double alpha) {
        return QString("rgba(%1,%2,%3,%4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(int(alpha * 255));
    };
    // Each %name below is replaced from the vars table; a name without a row there would stay in
    // the text, where Qt cannot read it as a colour. Square brackets match dynamic properties, and
    // lirma--PageScaffold stands for lirma::PageScaffold, so renaming a class or property silently
    // drops its rules. Between rules of equal weight the later one wins, so order matters.
    QString s = R"(
/* No rule for every QWidget: a widget a rule matches gets a palette of its own when polished, and
   the app's palette already carries the text colour. Scroll areas' viewports fill by default. */
QAbstractScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }
QMainWindow, QDialog, lirma--PageScaffold, QStackedWidget#routerView { background: %surface; }
QToolTip { color: %surface; background: %onSurface; border: none; border-radius: 4px; padding: 4px 8px; }

QPushButton { min-height: 40px; border-radius: 20px; padding: 0 24px; font-weight: 600; font-size: 14px;
  background: %primary; color: %onPrimary; border: none; }
QPushButton:hover { background: %primaryHover; }
QPushButton:pressed { background: %primaryPressed; }
QPushButton:disabled { background: %disabledBg; color: %disabledFg; }
QPushButton:focus { border: 2px solid %primaryContainer; }
QPushButton[buttonSize="large"] { min-height: 56px; border-radius: 16px; font-size: 15px; }
QPushButton[variant="outlined"] { background: transparent; color: %primary; border: 1px solid %outline; }
QPushButton[variant="outlined"]:hover { background: %primaryTint; }
QPushButton[variant="outlined"]:focus { border: 2px solid %primary; }
QPushButton[variant="tonal"] { background: %secondaryContainer; color: %onSecondaryContainer; }
QPushButton[variant="tonal"]:hover { background: %secondaryContainerHover; }
QPushButton[variant="text"] { background: transparent; color: %primary; padding: 0 12px; }
QPushButton[variant="text"]:hover { background: %primaryTint; }
QPushButton[variant="danger"] { background: %error; color: %onError; }
QPushButton[variant="dangerText"] { background: transparent; color: %error; padding: 0 12px; }
QPushButton[variant="dangerText"]:hover { background: %errorTint; }
QPushButton[variant="link"] { background: transparent; color: %onSurfaceVariant; min-height: 24px;
  padding: 0 4px; text-decoration: underline; font-weight: 400; font-size: 12px; border-radius: 4px; }
QPushButton[variant="link"]:hover { color: %primary; }
QPushButton[variant="numpad"] { min-height: 0; padding: 0; border-radius: 40px; font-size: 26px; font-weight: 500;
  background: %surfaceContainerHigh; color: %onSurface; }
QPushButton[variant="numpad"]:hover { background: %surfaceContainerHighest; }
QPushButton[variant="numpad"]:pressed { background: %primaryContainer; }
QPushButton[variant="chip"] { min-height: 32px; border-radius: 8px; padding: 0 12px; font-weight: 500;
  background: %surfaceContainerLow; color: %onSurface; border: 1px solid %outlineVariant; }
QPushButton[variant="chip"]:hover { background: %surfaceContainerHigh; }
QPushButton[variant="chip"]:checked { background: %secondaryContainer; color: %onSecondaryContainer;
  border-color: %secondaryContainer; }
QPushButton[variant="segment"] { min-height: 40px; border-radius: 0; padding: 0 16px; font-weight: 500;
  background: transparent; color: %onSurface; border: 1px solid %outline; }
QPushButton[variant="segment"]:checked { background: %secondaryContainer; color: %onSecondaryContainer; }
QPushButton[segment="first"] { border-top-left-radius: 20px; border-bottom-left-radius: 20px; }
QPushButton[segment="last"] { border-top-right-radius: 20px; border-bottom-right-radius: 20px; border-left: none; }

QToolButton { border: none; border-radius: 20px; min-width: 40px; min-height: 40px; background: transparent;
  color: %onSurface; }
QToolButton:hover { background: %hoverTint; }
QToolButton:pressed { background: %pressTint; }
QToolButton:focus { background: %hoverTint; }

QLineEdit, QPlainTextEdit, QTextEdit { background: %surfaceContainerHighest; color: %onSurface;
  border: none; border-bottom: 1px solid %onSurfaceVariant; border-top-left-radius: 8px; border-top-right-radius: 8px;
  padding: 8px 12px; font-size: 15px; selection-background-color: %primary; selection-color: %onPrimary; }
QLineEdit { min-height: 32px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border-bottom: 2px solid %primary; }
QLineEdit[invalid="true"] { border-bottom: 2px solid %error; }
QLineEdit[variant="outlined"] { background: transparent; border: 1px solid %outline; border-radius: 8px; }
QLineEdit[variant="outlined"]:focus { border: 2px solid %primary; }
QLineEdit[variant="wordField"] { min-height: 24px; padding: 4px 8px; font-size: 14px; }

QComboBox { background: %surfaceContainerHighest; color: %onSurface; border: 1px solid %outline;
  border-radius: 8px; padding: 6px 12px; min-height: 28px; font-size: 15px; }
QComboBox:focus { border: 2px solid %primary; }
QComboBox::drop-down { border: none; width: 28px; }
QComboBox::down-arrow { image: url(:/assets/expand-more.svg); width: 20px; height: 20px; }
QComboBox QAbstractItemView { background: %surfaceContainer; color: %onSurface; border: 1px solid %outlineVariant;
  selection-background-color: %secondaryContainer; selection-color: %onSecondaryContainer; }

QListWidget { background: transparent; border: none; font-size: 15px; }
QListWidget::item { padding: 10px 12px; border-radius: 12px; color: %onSurface; }
QListWidget::item:hover { background: %surfaceContainerHigh; }
QListWidget::item:selected { background: %secondaryContainer; color: %onSecondaryContainer; }

QCheckBox { spacing: 12px; font-size: 15px; }
QCheckBox::indicator { width: 18px; height: 18px; border-radius: 3px; border: 2px solid %onSurfaceVariant; }
QCheckBox::indicator:checked { background: %primary; border-color: %primary; }
QCheckBox::indicator:hover { border-color: %primary; }

QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QScrollBar::handle:vertical { background: %outlineVariant; border-radius: 3px; min-height: 32px; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 2px; }
QScrollBar::handle:horizontal { background: %outlineVariant; border-radius: 3px; min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QFrame[card="true"] { background: %surfaceContainerLow; border: 1px solid %outlineVariant; border-radius: 16px; }
QFrame[card="true"]:hover { background: %surfaceContainer; }
QFrame[card="flat"] { background: %surfaceContainerLow; border-radius: 16px; border: none; }
QFrame[card="warning"] { background: %warningContainer; border-radius: 12px; border: 1px solid %warning; }
QFrame[card="error"] { background: %errorContainer; border-radius: 12px; border: none; }
QFrame[card="white"] { background: #ffffff; border-radius: 16px; border: none; }
QFrame#titleBar { background: %surface; }
QFrame[separator="v"] { background: rgba(255,255,255,90); max-width: 1px; min-width: 1px; }

QLabel[tone="muted"] { color: %onSurfaceVariant; }
QLabel[tone="primary"] { color: %primary; }
QLabel[tone="error"] { color: %error; }
QLabel[tone="warning"] { color: %onWarningContainer; }
QLabel[tone="success"] { color: %success; }
QLabel[tone="onError"] { color: %onErrorContainer; }
QLabel[tone="onPrimary"] { color: #ffffff; }
QLabel#noticeLabel { background: %inverseSurface; color: %inverseOnSurface; border-radius: 8px;
  padding: 14px 16px; font-size: 14px; }

QDialog { background: %surfaceContainerHigh; }
QMenu { background: %surfaceContainer; border: 1px solid %outlineVariant; border-radius: 8px; padding: 8px 0; }
QMenu::item { padding: 10px 24px; color: %onSurface; }
QMenu::item:selected { background: %hoverTint; }
QMenu::item:disabled { color: %disabledFg; }
QMenuBar { background: %surface; color: %onSurface; }
QMenuBar::item:selected { background: %hoverTint; }
QProgressBar { background: %primaryContainer; border: none; border-radius: 2px; max-height: 4px; }
QProgressBar::chunk { background: %primary; border-radius: 2px; }

/* The focus ring: last, so that no variant's own border hides where the keyboard is. */
QPushButton:focus, QPushButton[variant]:focus, QToolButton:focus { border: 2px solid %focusRing; }
QFrame[card]:focus, lirma--ClickableFrame:focus, lirma--NumberPad:focus {
  border: 2px solid %focusRing; border-radius: 12px; }
QCheckBox:focus, QRadioButton:focus { color: %primary; }
QCheckBox::indicator:focus { border-color: %focusRing; }
QTabBar::tab:focus { background: %hoverTint; }
)";
    // A notice has to stand out from the page, so it takes the text colour as its ground: tone 90
    // in the dark scheme, tone 10 slightly brightened in the light one. Its text takes a surface
    // tone, 12 or 96.
    QColor inverseSurface = c.dark ? c.onSurface : QColor(c.onSurface).lighter(130);
    QColor inverseOnSurface = c.dark ? c.surfaceContainer : c.surfaceContainerLow;
    // The replacement is plain text, so a name that begins with another must come before it. If
    // %primary came first, %primaryHover would turn into a colour followed by "Hover" and the rule
    // would break. The same holds for %surfaceContainerHighest, %surfaceContainerHigh,
    // %surfaceContainer and %surface.
    const std::pair<const char*, QString> vars[] = {
        {"%primaryContainer", n(c.primaryContainer)},
        {"%focusRing", n(c.dark ? c.primary.lighter(130) : c.primary.darker(120))},
        {"%primaryHover", n(c.dark ? c.primary.lighter(108) : c.primary.lighter(112))},
        {"%primaryPressed", n(c.dark ? c.primary.darker(110) : c.primary.darker(115))},
        {"%primaryTint", rgba(c.primary, 0.08)},
        {"%primary", n(c.primary)},
        {"%onPrimary", n(c.onPrimary)},
        {"%secondaryContainerHover", n(c.secondaryContainer.darker(105))},
        {"%secondaryContainer", n(c.secondaryContainer)},
        {"%onSecondaryContainer", n(c.onSecondaryContainer)},
        {"%surfaceContainerHighest", n(c.surfaceContainerHighest)},
        {"%surfaceContainerHigh", n(c.surfaceContainerHigh)},
        {"%surfaceContainerLow", n(c.surfaceContainerLow)},
        {"%surfaceContainer", n(c.surfaceContainer)},
        {"%surface", n(c.surface)},
        {"%onSurfaceVariant", n(c.onSurfaceVariant)},
        {"%onSurface", n(c.onSurface)},
        {"%outlineVariant", n(c.outlineVariant)},
        {"%outline", n(c.outline)},
        {"%errorContainer", n(c.errorContainer)},
        {"%onErrorContainer", n(c.onErrorContainer)},
        {"%errorTint", rgba(c.error, 0.08)},
        {"%onError", n(c.onError)},
        {"%error", n(c.error)},
        {"%warningContainer", n(c.warningContainer)},
        {"%onWarningContainer", n(c.onWarningContainer)},
        {"%warning", n(c.warning)},
        {"%success", n(c.success)},
        {"%hoverTint", rgba(c.onSurface, 0.08)},
        {"%pressTint", rgba(c.onSurface, 0.14)},
        {"%disabledBg", rgba(c.onSurface, 0.12)},
        {"%disabledFg", rgba(c.onSurface, 0.38)},
        {"%inverseSurface", n(inverseSurface)},
        {"%inverseOnSurface", n(inverseOnSurface)},
    };
    // The values contain no percent sign, so text already filled in is not matched by a later key.
    for (const auto& [key, value] : vars) s.replace(key, value);
    return s;
}

void Theme::apply(QApplication& app, std::optional<bool> dark) {
    // Stored before it is read on the next line; an empty argument leaves an earlier choice in
    // force.
    if (dark) g_forced = dark;
    bool useDark = g_forced ? *g_forced : systemPrefersDark();
    // The scheme comes first because the palette and the sheet below are both built from it.
    g_scheme = generate(QColor::fromRgb(kSeed), useDark);
    const ColorScheme& c = g_scheme;

    // The style goes in before the palette, since switching styles can set the palette back to
    // default colours. The application takes ownership of it.
    app.setStyle(new BaseStyle);
    QPalette p;
    // Setting a role without a group covers the active, inactive and disabled states alike, so
    // disabled text is not dimmed by the palette. The sheet's :disabled rules and
    // OverflowArrowEngine do that themselves.
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surfaceContainerHighest);
    p.setColor(QPalette::AlternateBase, c.surfaceContainer);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    p.setColor(QPalette::Button, c.surfaceContainerHigh);
    // OverflowArrowEngine draws with this role.
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    // Tooltips are inverted, with the text colour as ground, in line with the QToolTip rule in the
    // sheet.
    p.setColor(QPalette::ToolTipBase, c.onSurface);
    p.setColor(QPalette::ToolTipText, c.surface);
    p.setColor(QPalette::Mid, c.outlineVariant);
    app.setPalette(p);
    app.setFont(font(TextStyle::BodyMedium));
    // Last, because a new sheet makes Qt polish the existing widgets again, and by then the style,
    // palette and font are in place.
    app.setStyleSheet(styleSheet(c));
}

void setStyleProperty(QWidget* widget, const char* property, const QString& value) {
    widget->setProperty(property, value);
    // A widget that was never polished picks the property up when it is first shown; only a
    // live one needs the style sheet applied again.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    // Selectors on properties are matched when a widget is polished. Removing the old styling and
    // polishing again makes a change such as tone from "muted" to "error" visible.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void setTextStyle(QWidget* widget, TextStyle textStyle, const QString& tone) {
    // The tone rules for labels set only a colour, so this font stays in effect beside them. A
    // rule with its own font-size, such as the one for QPushButton, overrides it.
    widget->setFont(Theme::font(textStyle));
    // An empty tone leaves an earlier one in place and does not clear it.
    if (!tone.isEmpty()) setStyleProperty(widget, "tone", tone);
}

}  // namespace lirma
