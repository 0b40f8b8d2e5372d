#include "app/lifecycle_lock.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/widgets/overlays.h"

namespace lirma {

LifecycleLock::LifecycleLock(Router* router, QObject* parent) : QObject(parent), router_(router) {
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
    lockNow();
}

bool LifecycleLock::canLock() const {
    if (!router_ || router_->currentPath() == routes::authPin.pattern) return false;
    // Adding a wallet from home keeps home below the steps: that session has a PIN to lock with.
    const std::vector<std::string> stack = router_->stackPaths();
    return std::any_of(stack.begin(), stack.end(),
                       [](const std::string& path) { return !path.starts_with("/onboarding/"); });
}

void LifecycleLock::lockNow() {
    if (canLock()) lock();
}

void LifecycleLock::lock() {
    // What floats above the pages belongs to the window, not to the page stack the lock
    // replaces: close it first, so that no dialog stays readable or usable above the PIN.
    if (QWidget* view = router_->view()) closeOverlays(view->window());
    router_->go(routes::authPin);
}

}  // namespace lirma
