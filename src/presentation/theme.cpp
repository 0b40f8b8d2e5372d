/*
 * Derives a light or dark colour scheme from one seed colour and installs it with a matching
 * style, palette and default font. The seed is converted to lightness, chroma and hue; each scheme
 * role is then the same hue at another lightness, converted back to sRGB. The scheme in use, the
 * forced choice and the reading of the platform's palette are globals of this unit, shared by
 * apply(), scheme() and systemPrefersDark(). The remaining functions choose fonts and set the
 * widget properties that the style reads.
 */
#include "presentation/theme.h"

#include "presentation/base_style.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace lirma {

namespace {

// CIE LCh(ab) <-> sRGB, enough to walk a hue at a fixed perceptual lightness ("tone").
struct Lch {
    // `l` runs from 0 (black) to 100 (white), `c` is 0 for grey, and `h` is in radians.
    double l, c, h;
};

// The curve is a straight line near black and a power above it. The two limits belong together:
// 0.04045 / 12.92 is about 0.00313, where linearToSrgb switches.
double srgbToLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double linearToSrgb(double v) {
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}
// Cube root with a straight piece near zero. Both pieces meet at 216/24389 (about 0.00886), where
// each gives about 0.207, so there is no jump in lightness.
double labF(double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}
double labFInv(double t) {
    // Tests the cube of `t` against the limit of labF, so the inverse takes the same piece that
    // labF took.
    return t * t * t > 216.0 / 24389.0 ? t * t * t : (116 * t - 16) / (24389.0 / 27.0);
}

// The XYZ of white, which must match the matrices: the first row in toLch sums to 0.9505 and the
// third to 1.0890. With other values greys would pick up a tint.
constexpr double kWx = 0.95047, kWy = 1.0, kWz = 1.08883;

Lch toLch(QColor color) {
    double r = srgbToLinear(color.redF()), g = srgbToLinear(color.greenF()),
           b = srgbToLinear(color.blueF());
    double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    double fx = labF(x / kWx), fy = labF(y / kWy), fz = labF(z / kWz);
    double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
    // For a grey, `a` and `bb` are close to zero, so the hue is only rounding noise and the chroma
    // says that it does not matter.
    return {l, std::hypot(a, bb), std::atan2(bb, a)};
}

// The colour of the given lightness and hue with the most chroma up to `c` that sRGB can show.
QColor fromLch(double l, double c, double h) {
    // Lightness and hue stay fixed while chroma drops by 1 per try: from 48 it goes to 47, 46 and
    // so on until all three channels fit. Very light and very dark tones therefore end up paler
    // than asked.
    for (double chroma = c; chroma >= 0; chroma -= 1.0) {
        double a = chroma * std::cos(h), b = chroma * std::sin(h);
        double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
        double x = kWx * labFInv(fx), y = kWy * labFInv(fy), z = kWz * labFInv(fz);
        double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
        double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
        double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
        r = linearToSrgb(r), g = linearToSrgb(g), bl = linearToSrgb(bl);
        // The matrices are rounded to four decimals, so a channel may miss the range by a hair;
        // -0.00005 is accepted and clamped to 0.
        constexpr double eps = 1e-4;
        if (r >= -eps && r <= 1 + eps && g >= -eps && g <= 1 + eps && bl >= -eps && bl <= 1 + eps) {
            return QColor::fromRgbF(std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0),
                                    std::clamp(bl, 0.0, 1.0));
        }
    }
    // Reached when no step fitted: a grey of the same lightness. With zero chroma the three
    // channels are equal, so one value is enough; lightness 50 gives about 0.47.
    double v = linearToSrgb(labFInv((l + 16) / 116));
    return QColor::fromRgbF(v, v, v);
}

// One hue and chroma, called with a tone to get a colour: `primary(40)` is that hue at lightness
// 40.
struct Tonal {
    double c, h;
    QColor operator()(double tone) const { return fromLch(tone, c, h); }
};

// Empty until apply() is given an explicit choice.
std::optional<bool> g_forced;
// Starts as the light scheme, so that scheme() has colours before the first apply().
ColorScheme g_scheme = Theme::generate(QColor::fromRgb(Theme::kSeed), false);

class SystemThemeWatcher : public QObject {
public:
    explicit SystemThemeWatcher(QApplication& app) : QObject(&app), app_(app) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &app_ && event->type() == QEvent::ThemeChange && !g_forced) {
            bool dark = Theme::systemPrefersDark();
            if (dark != g_scheme.dark) Theme::apply(app_);
        }
        // The filter only looks on; the event still goes to the application.
        return false;
    }

private:
    QApplication& app_;
};

bool g_systemDark = false;
bool g_systemKnown = false;

}  // namespace

ColorScheme Theme::generate(QColor seed, bool dark) {
    Lch s = toLch(seed);
    // A dull seed is raised to chroma 48 so that the accent stays colourful, while a stronger one
    // keeps its own. The neutrals use the seed's hue at chroma 4 and 8, which tints them only
    // slightly.
    Tonal primary{std::max(s.c, 48.0), s.h};
    Tonal secondary{16, s.h};
    Tonal neutral{4, s.h};
    Tonal neutralVariant{8, s.h};
    // These three have fixed hues in radians (0.55 is about 32 degrees), so their meaning does not
    // shift with the seed.
    Tonal error{70, 0.55};    // a warm red
    Tonal warning{75, 1.15};  // orange
    Tonal success{55, 2.5};   // green

    ColorScheme c;
    c.dark = dark;
    if (!dark) {
        // Each container and its "on" colour lie at least 60 tones apart, in both schemes, which
        // keeps text readable; move the two together.
        c.primary = primary(40), c.onPrimary = primary(100);
        c.primaryContainer = primary(90), c.onPrimaryContainer = primary(10);
        c.secondary = secondary(40), c.onSecondary = secondary(100);
        c.secondaryContainer = secondary(90), c.onSecondaryContainer = secondary(10);
        // In the light scheme a higher container is darker, from 96 down to 90; in the dark scheme
        // it is lighter, from 10 up to 22.
        c.surface = neutral(98), c.surfaceDim = neutral(87);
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
    // Black at 110 of 255, about 43 percent, in both schemes.
    c.scrim = QColor(0, 0, 0, 110);
    return c;
}

const ColorScheme& Theme::scheme() { return g_scheme; }

bool Theme::systemPrefersDark() {
    // Read once and kept, because apply() replaces the application's palette and a later reading
    // would return our own colours. The first call therefore has to come before that.
    if (!g_systemKnown) {
        // The palette the platform gives before ours is installed tells its light/dark choice.
        QPalette platform = QGuiApplication::palette();
        // Lightness runs from 0 to 255: a window colour of 30 counts as dark, one of 240 as light.
        g_systemDark = platform.color(QPalette::Window).lightness() < 128;
        g_systemKnown = true;
    }
    return g_systemDark;
}

void Theme::followSystem(QApplication& app) {
    systemPrefersDark();
    // The application is the watcher's parent and deletes it.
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
    for (const char* family : preferred) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) {
            return QString::fromLatin1(family);
        }
    }
    // With none installed the last name is returned anyway and Qt substitutes a font. The list
    // must not be empty.
    return QString::fromLatin1(*std::prev(preferred.end()));
}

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
    // Unhinted glyphs keep their designed shapes and widths instead of snapping to the pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    auto set = [&](int px, QFont::Weight w) {
        f.setPixelSize(px);
        f.setWeight(w);
    };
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
    // Lets Qt look for another fixed-width font when the family is not installed.
    f.setStyleHint(QFont::Monospace);
    // The size is in pixels; zero or less, such as the default argument, gives 14.
    f.setPixelSize(pixelSize > 0 ? pixelSize : 14);
    return f;
}

void Theme::apply(QApplication& app, std::optional<bool> dark) {
    // A forced choice stays: after `apply(app, true)`, a plain `apply(app)` is still dark.
    if (dark) g_forced = dark;
    bool useDark = g_forced ? *g_forced : systemPrefersDark();
    g_scheme = generate(QColor::fromRgb(kSeed), useDark);
    const ColorScheme& c = g_scheme;

    // The style carries the scheme's palette; a new one is set on a theme change, which
    // re-polishes every widget (label tones, dialog backgrounds) in the new colours.
    auto* style = new BaseStyle(c);
    // The application takes ownership of the style and deletes the one it replaces, so no pointer
    // to an old style may be kept.
    app.setStyle(style);
    app.setPalette(style->standardPalette());
    app.setFont(font(TextStyle::BodyMedium));
}

void setStyleProperty(QWidget* widget, const char* property, const QString& value) {
    widget->setProperty(property, value);
    // A widget that was never polished picks the property up when it is first shown; only a
    // live one needs the style to look at it again (fonts and colours are set at polish).
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void setTextStyle(QWidget* widget, TextStyle textStyle, const QString& tone) {
    widget->setFont(Theme::font(textStyle));
    // An empty tone leaves the one set earlier in place.
    if (!tone.isEmpty()) setStyleProperty(widget, "tone", tone);
}

// Only sets properties and does not re-polish. An empty border or hover is not written, so a value
// from an earlier call stays.
void setSurface(QWidget* widget, const Surface& surface) {
    widget->setProperty("surfaceFill", surface.fill);
    if (!surface.border.isEmpty()) widget->setProperty("surfaceBorder", surface.border);
    if (!surface.hover.isEmpty()) widget->setProperty("surfaceHover", surface.hover);
    widget->setProperty("surfaceRadius", surface.radius);
    if (surface.topCornersOnly) widget->setProperty("surfaceShape", "top");
    // A plain QWidget subclass has no background drawn by the style without this attribute;
    // WA_Hover below makes it repaint when the pointer enters or leaves.
    widget->setAttribute(Qt::WA_StyledBackground);
    if (!surface.hover.isEmpty()) widget->setAttribute(Qt::WA_Hover);
}

void setTextColor(QWidget* widget, const QString& color) {
    setStyleProperty(widget, "textColor", color);
}

}  // namespace lirma
