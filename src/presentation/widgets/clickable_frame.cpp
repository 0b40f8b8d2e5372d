#include "presentation/widgets/clickable_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace lirma {

ClickableFrame::ClickableFrame(QWidget* parent) : QFrame(parent) {}

void ClickableFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ClickableFrame::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit activated();
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

}  // namespace lirma
