#pragma once

#include <QWidget>

namespace lirma {

// Four rows of three round keys, 80x80 each, 320 wide: 1-9, then an empty place, 0 and delete.
// Keys are named "numpad_0" ... "numpad_9" and "numpad_delete".
class NumberPad : public QWidget {
    Q_OBJECT
public:
    explicit NumberPad(QWidget* parent = nullptr);

signals:
    void digitPressed(int digit);
    void deletePressed();
};

}  // namespace lirma
