// The application's style: Fusion underneath, with everything the app shows drawn here from the
// colour scheme (see theme.h) and a few design tokens. No style sheet is involved: a style sheet
// puts every widget of the program under Qt's rule engine (rules matched and a palette computed
// per widget at polish, again whenever a widget changes parent), which cost a fifth of a start.
//
// Widgets choose their look through dynamic properties, read here:
//   QPushButton "variant", "buttonSize", "segment"; QLineEdit "variant", "invalid";
//   QLabel "tone", "textColor"; QFrame "card"; any widget the "surface*" properties (setSurface).
#pragma once

#include <QProxyStyle>

#include "presentation/theme.h"

namespace lirma {

// A colour given by name: a scheme role ("primaryContainer"), the role with an alpha
// ("primary@0.1"), or any name QColor reads ("#80ffffff"). Widgets keep names, not colours, so
// that a theme change recolours them.
QColor schemeColor(const ColorScheme& scheme, const QString& role);

class BaseStyle : public QProxyStyle {
public:
    explicit BaseStyle(const ColorScheme& scheme);

    const ColorScheme& scheme() const { return c_; }

    // The scheme's palette; Theme::apply installs it as the application's.
    QPalette standardPalette() const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;

private:
    ColorScheme c_;
};

}  // namespace lirma
