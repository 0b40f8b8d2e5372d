#pragma once

#include <QObject>
#include <QPointer>
#include <string>

class QWidget;

namespace lirma {

class Router;

// Locks the wallet when the app comes back from being hidden: a minimised or hidden window
// (or a hidden application) counts as hidden, restoring it as resumed. A process that started
// at wallet creation never locks; every other one goes to the PIN screen on each return.
class LifecycleLock : public QObject {
    Q_OBJECT
public:
    LifecycleLock(std::string initialRoute, Router* router, QObject* parent = nullptr);

    // Watches a window's minimise/restore and hide/show, and the application state.
    void watch(QWidget* window);

    void onHidden();
    void onResumed();
    bool wasHidden() const { return wasHidden_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string initialRoute_;
    QPointer<Router> router_;
    bool wasHidden_ = false;
};

}  // namespace lirma
