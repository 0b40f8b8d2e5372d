#pragma once

#include <QScrollArea>

namespace lirma {

// The scrolling body of a page. It takes keyboard focus (arrow keys and Page Up/Down scroll the
// page) but draws no focus of its own: it has no frame and the theme gives it no focus style.
// A plain scroll area still repaints its whole area, and with it every widget of the page, each
// time it gains or loses focus. Focus lands on it whenever the focused control goes away, for
// instance when the back control is disabled while a transaction is in flight, and that full
// repaint would then hold up the answer the transaction is waiting for.
class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace lirma
