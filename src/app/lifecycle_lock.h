#pragma once

#include <QObject>
#include <QPointer>
#include <string>

class QWidget;

namespace lirma {

class Router;

// Locks the wallet when the app comes back from being hidden: a minimised or hidden window
// (or a hidden application) counts as hidden, restoring it as resumed. There is something to
// lock once a wallet with its PIN exists: while every page is a step of creating the first
// wallet (before its PIN is set) nothing locks; from the moment the PIN is set, in that same
// session too, each return goes to the PIN screen.
class LifecycleLock : public QObject {
    Q_OBJECT
public:
    explicit LifecycleLock(Router* router, QObject* parent = nullptr);

    // Watches a window's minimise/restore and hide/show, and the application state.
    void watch(QWidget* window);

    void onHidden();
    void onResumed();
    // Locks at once (the "Lock Now" command): what floats above the pages closes and the PIN
    // screen replaces them. Nothing happens where there is nothing to lock yet or already
    // locked (wallet creation, the PIN screen).
    void lockNow();
    // Whether lockNow would lock now: a page outside wallet creation is open, and the PIN
    // screen is not.
    bool canLock() const;
    bool wasHidden() const { return wasHidden_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lock();

    QPointer<Router> router_;
    bool wasHidden_ = false;
};

}  // namespace lirma
