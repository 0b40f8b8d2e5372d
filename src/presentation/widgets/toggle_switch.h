#pragma once

#include <QAbstractButton>

namespace lirma {

// An on/off switch: a rounded track with a sliding thumb, in the theme's primary colour when on.
// It is a checkable button: `toggled(bool)` and `clicked(bool)` work as usual. A screen that
// must confirm a change first (a biometric prompt) connects to `clicked`, puts the switch back
// with `setChecked`, and sets it when the change is done.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lirma
