// Light and dark colour schemes generated from one seed colour, and the application style
// built from them (a palette and BaseStyle, which draws every control; no style sheet).
// Widgets pick their look through properties the style reads:
//   QPushButton  property "variant": "filled" (default look), "outlined", "text", "tonal",
//                "danger"; property "buttonSize": "large" (56 px high; not "size", which is
//                QWidget's own geometry property and silently refuses the text)
//   QLabel       property "textStyle": see TextStyle below; property "tone": "muted",
//                "primary", "error", "warning", "success", "onPrimary"
//   QFrame       property "card": "true" (rounded surface card), "flat", "white", "warning",
//                "error" (tinted box)
//   any widget   setSurface (a painted background), setTextColor
// Use `lirma::setStyleProperty(widget, "variant", "outlined")` to set one and re-polish.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace lirma {

struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor surface, surfaceDim, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest, onSurface, onSurfaceVariant;
    QColor outline, outlineVariant;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor warning, warningContainer, onWarningContainer;
    QColor success;
    QColor scrim;
};

enum class TextStyle {
    DisplaySmall,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelSmall,
};

class Theme {
public:
    static constexpr unsigned kSeed = 0x3B82F6;
    static constexpr int kGrid = 8;  // every spacing is a multiple of this
    static constexpr int kRadius = 16;
    static constexpr int kMaxContentWidth = 600;
    // A wait shorter than this shows no busy look (a progress indicator, a disabled control):
    // it would only flicker, and painting it would take the first moments of the work it
    // stands for. Until then the controls ignore input without looking different.
    static constexpr int kBusyLookDelayMs = 100;

    static ColorScheme generate(QColor seed, bool dark);

    // The scheme in use; follows the operating system unless forced.
    static const ColorScheme& scheme();
    static bool isDark() { return scheme().dark; }

    // Installs the style, palette and fonts; `dark` empty = the operating system's choice.
    static void apply(QApplication& app, std::optional<bool> dark = std::nullopt);
    // Watches the operating system's light/dark setting and re-applies on a change.
    static void followSystem(QApplication& app);
    static bool systemPrefersDark();

    static QFont font(TextStyle style);
    static QFont monospaceFont(int pointSize = 0);
};

// Sets a style property and re-polishes the widget so the style sees it.
void setStyleProperty(QWidget* widget, const char* property, const QString& value);
// Font of a text style plus an optional tone ("muted", "primary", "error", ...).
void setTextStyle(QWidget* widget, TextStyle style, const QString& tone = {});

// A background the style paints under the widget: `fill` and `border` are colour names (a scheme
// role such as "primaryContainer", "primary@0.1" for a tint, or "#rrggbb"); `hover` is the fill
// while the pointer is over it or the keyboard focus is in it. Call before the widget is shown.
struct Surface {
    QString fill;
    QString border;
    qreal radius = 0;
    QString hover;
    bool topCornersOnly = false;
};
void setSurface(QWidget* widget, const Surface& surface);
// The widget's text colour, by the same names as Surface.
void setTextColor(QWidget* widget, const QString& color);

}  // namespace lirma
