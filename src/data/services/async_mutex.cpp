#include "data/services/async_mutex.h"

#include <QCoreApplication>
#include <QTimer>

namespace lirma {

AsyncMutex::LockAwaiter::~LockAwaiter() {
    if (state_ == State::Queued) mutex_->waiters_.remove(this);
    // Given the lock but destroyed before it ran: the lock goes on to the next waiter.
    if (state_ == State::Granted) mutex_->unlock();
}

bool AsyncMutex::LockAwaiter::await_ready() {
    if (mutex_->locked_) return false;
    mutex_->locked_ = true;
    return true;
}

void AsyncMutex::LockAwaiter::await_suspend(std::coroutine_handle<> handle) {
    handle_ = handle;
    state_ = State::Queued;
    mutex_->waiters_.push_back(this);
}

void AsyncMutex::unlock() {
    if (waiters_.empty()) {
        locked_ = false;
        return;
    }
    // The lock passes straight to the next waiter, so nobody can slip in before it runs.
    LockAwaiter* next = waiters_.front();
    waiters_.pop_front();
    next->state_ = LockAwaiter::State::Granted;
    const std::weak_ptr<int> alive = next->alive_;
    QTimer::singleShot(0, QCoreApplication::instance(), [next, alive] {
        if (alive.expired()) return;
        next->handle_.resume();
    });
}

}  // namespace lirma
