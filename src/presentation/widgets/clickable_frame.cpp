/*
 * Turns three kinds of input into the one signal `activated`: a mouse release, a key press, and
 * the press action of assistive tools. The first frame constructed installs the factory through
 * which Qt finds the accessible interface, so no setup call is needed elsewhere.
 */
#include "presentation/widgets/clickable_frame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace lirma {

namespace {

// What a screen reader sees of a clickable card: a button, named by the card, that its press
// action activates as a click would. A frame alone would be read as a bare pane.
class ClickableFrameAccessible : public QAccessibleWidget {
public:
    explicit ClickableFrameAccessible(ClickableFrame* frame)
        : QAccessibleWidget(frame, QAccessible::Button) {
        addControllingSignal(QStringLiteral("activated()"));
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    // Emits the signal directly instead of faking a mouse event, so position checks do not apply.
    // On a disabled frame the press falls through to the base class.
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && widget()->isEnabled()) {
            emit static_cast<ClickableFrame*>(widget())->activated();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface* clickableFrameFactory(const QString& className, QObject* object) {
    // Qt offers the factory other class names too; null tells it to look further.
    if (className != QLatin1String(ClickableFrame::staticMetaObject.className())) return nullptr;
    auto* frame = qobject_cast<ClickableFrame*>(object);
    return frame ? new ClickableFrameAccessible(frame) : nullptr;
}

}  // namespace

ClickableFrame::ClickableFrame(QWidget* parent) : QFrame(parent) {
    // A function-local static runs its initializer once per process, so later frames do not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(clickableFrameFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the frame before letting go therefore activates nothing.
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
