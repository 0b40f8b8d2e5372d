#pragma once

#include <QTimer>
#include <QWidget>

namespace lirma {

// An indeterminate circular progress indicator in the primary colour.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int size = 40, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }

private:
    int size_;
    int angle_ = 0;
    QTimer timer_;
};

}  // namespace lirma
