#include "app/lifecycle_lock.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/widgets/overlays.h"

namespace lirma {

LifecycleLock::LifecycleLock(std::string initialRoute, Router* router, QObject* parent)
    : QObject(parent), initialRoute_(std::move(initialRoute)), router_(router) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
                    onHidden();
                } else if (state == Qt::ApplicationActive) {
                    onResumed();
                }
            });
}

void LifecycleLock::watch(QWidget* window) { window->installEventFilter(this); }

bool LifecycleLock::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window) return false;
    switch (event->type()) {
        case QEvent::WindowStateChange: {
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool was = change->oldState() & Qt::WindowMinimized;
            const bool now = window->windowState() & Qt::WindowMinimized;
            if (now && !was) onHidden();
            if (was && !now) onResumed();
            break;
        }
        case QEvent::Hide:
            if (event->spontaneous() || !window->isVisible()) onHidden();
            break;
        case QEvent::Show:
            if (!(window->windowState() & Qt::WindowMinimized)) onResumed();
            break;
        default:
            break;
    }
    return false;
}

void LifecycleLock::onHidden() { wasHidden_ = true; }

void LifecycleLock::onResumed() {
    if (!wasHidden_) return;
    wasHidden_ = false;
    if (initialRoute_ == routes::onboardingCreate.pattern || !router_) return;
    // What floats above the pages belongs to the window, not to the page stack the lock
    // replaces: close it first, so that no dialog stays readable or usable above the PIN.
    if (QWidget* view = router_->view()) closeOverlays(view->window());
    router_->go(routes::authPin);
}

}  // namespace lirma
