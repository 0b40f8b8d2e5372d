#pragma once

#include <QLabel>

#include "core/config/constants.h"

namespace lirma {

// "1.50 LRM" or "1,500,000,000 nlirma" on one line. Where the space is narrower than the figure
// in its font (a large balance in nlirma, a narrow window), the figure is drawn in a smaller size
// that fits, down to about half of it, rather than widening the page past its window.
class AmountDisplay : public QLabel {
    Q_OBJECT
public:
    AmountDisplay(const Amount& amountNlirma, bool showLrm, QWidget* parent = nullptr);
    AmountDisplay(const Amount& amountNlirma, bool showLrm, const QFont& font,
                  QWidget* parent = nullptr);

    static QString format(const Amount& amountNlirma, bool showLrm);
    // Every decimal and the base figure: "1.000000001 LRM (1,000,000,001 nlirma)". Where an
    // amount is confirmed, the shortened form alone could hide what is signed.
    static QString exactText(const Amount& amountNlirma);
    // That text in a selectable label named "exactAmount", under the shortened figure.
    static QLabel* makeExactLabel(const Amount& amountNlirma, QWidget* parent = nullptr);

    // The figure's width at the smallest size it is drawn in.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The widget's font, or a smaller one in which the figure fits `width`.
    QFont fittingFont(int width) const;
};

}  // namespace lirma
