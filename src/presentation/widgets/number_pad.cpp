/*
 * Lays out a keypad and reports what is pressed, without storing any digits. Clicks and keyboard
 * input end in the same two signals, so a listener need not tell them apart. Typing works while
 * the pad has the focus.
 */
#include "presentation/widgets/number_pad.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "presentation/theme.h"
#include "presentation/widgets/icons.h"

namespace lirma {

NumberPad::NumberPad(QWidget* parent) : QWidget(parent) {
    setObjectName("numberPad");
    setFixedWidth(320);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("PIN pad"));
    setAccessibleDescription(tr("Type the digits; Backspace deletes the last one"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    auto key = [this](const QString& name) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        button->setFixedSize(80, 80);
        button->setProperty("variant", "numpad");
        // With the focus on a button, Space would press that digit again; this way a click leaves
        // the focus with the pad.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    for (int digit = 0; digit <= 9; ++digit) {
        auto* button = key(QString("numpad_%1").arg(digit));
        button->setText(QString::number(digit));
        // Digits 1 to 9 fill three rows: 7 gives row 6 / 3 = 2 and column 6 % 3 = 0. Zero needs
        // its own case, as (0 - 1) % 3 is -1, which is no column.
        int row = digit == 0 ? 3 : (digit - 1) / 3;
        int col = digit == 0 ? 1 : (digit - 1) % 3;
        grid->addWidget(button, row, col, Qt::AlignCenter);
        connect(button, &QPushButton::clicked, this, [this, digit] { emit digitPressed(digit); });
    }
    auto* del = key("numpad_delete");
    del->setIcon(makeIcon(Icon::Backspace));
    del->setIconSize(QSize(28, 28));
    del->setToolTip(tr("Delete"));
    del->setAccessibleName(tr("Delete"));
    del->setProperty("variant", "icon");
    grid->addWidget(del, 3, 2, Qt::AlignCenter);
    connect(del, &QPushButton::clicked, this, &NumberPad::deletePressed);
    // Integer division gives 106 px a column, wide enough to centre an 80 px key. It also holds
    // the first column's width in the last row, where that cell is empty.
    for (int col = 0; col < 3; ++col) grid->setColumnMinimumWidth(col, 320 / 3);
}

void NumberPad::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Shift and the keypad modifier are left out, so digits from a numeric keypad count, while
    // Ctrl+1 goes on to the base class.
    const bool modified =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!modified && key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt's digit key codes are consecutive, so Key_7 - Key_0 is 7.
        emit digitPressed(key - Qt::Key_0);
        return;
    }
    if (!modified && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        emit deletePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lirma
