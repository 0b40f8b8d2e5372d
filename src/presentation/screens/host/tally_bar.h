#pragma once

#include <QColor>
#include <QWidget>

namespace lirma {

// A filled bar of the tone's colour over a 10% tint of it; 8 high, rounded.
class TallyBar : public QWidget {
    Q_OBJECT
public:
    TallyBar(double fraction, QColor color, QWidget* parent = nullptr);
    double fraction() const { return fraction_; }
    QSize sizeHint() const override { return {200, 8}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double fraction_;
    QColor color_;
};

}  // namespace lirma
