#pragma once

#include <QWidget>

namespace lirma {

// Four rows of three round keys, 80x80 each, 320 wide: 1-9, then an empty place, 0 and delete.
// Keys are named "numpad_0" ... "numpad_9" and "numpad_delete".
//
// The pad itself takes the keyboard focus (the keys do not, so that Tab does not walk through
// twelve of them): a typed digit, on the main keys or the keypad, presses that digit, and
// Backspace or Delete presses delete. Each key is still a named button for screen readers.
class NumberPad : public QWidget {
    Q_OBJECT
public:
    explicit NumberPad(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void digitPressed(int digit);
    void deletePressed();
};

}  // namespace lirma
