#pragma once

#include <QFrame>

namespace lirma {

// A card or row that acts like a button: a left click released inside it, or Enter, Return or
// Space while it has the focus, emits `activated`. Other keys and buttons go on as usual.
class ClickableFrame : public QFrame {
    Q_OBJECT
public:
    explicit ClickableFrame(QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace lirma
