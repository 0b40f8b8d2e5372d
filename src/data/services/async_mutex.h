#pragma once

#include <coroutine>
#include <list>
#include <memory>

namespace lirma {

// Lets one coroutine at a time through a section that spans several awaits (a read-modify-write
// of one stored item). Waiters go through in arrival order; each is resumed from the event loop,
// not from inside the unlock, so a long queue never grows the stack. A waiter whose coroutine is
// destroyed leaves the queue.
//
//   auto guard = co_await mutex.lock();   // released when `guard` goes out of scope
class AsyncMutex {
public:
    class Guard {
    public:
        explicit Guard(AsyncMutex* mutex) : mutex_(mutex) {}
        Guard(Guard&& other) noexcept : mutex_(other.mutex_) { other.mutex_ = nullptr; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        Guard& operator=(Guard&&) = delete;
        ~Guard() {
            if (mutex_) mutex_->unlock();
        }

    private:
        AsyncMutex* mutex_;
    };

    class LockAwaiter {
    public:
        explicit LockAwaiter(AsyncMutex* mutex) : mutex_(mutex) {}
        // Moved (never copied) into the coroutine machinery before it is awaited; only then is
        // it queued.
        LockAwaiter(LockAwaiter&& other) noexcept : mutex_(other.mutex_) {}
        LockAwaiter(const LockAwaiter&) = delete;
        LockAwaiter& operator=(const LockAwaiter&) = delete;
        ~LockAwaiter();
        bool await_ready();
        void await_suspend(std::coroutine_handle<> handle);
        Guard await_resume() {
            state_ = State::Running;
            return Guard(mutex_);
        }

    private:
        friend class AsyncMutex;
        enum class State { Idle, Queued, Granted, Running };
        AsyncMutex* mutex_;
        std::coroutine_handle<> handle_;
        State state_ = State::Idle;
        // Tells the posted resumption whether this awaiter (and its coroutine) still exists.
        std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    };

    LockAwaiter lock() { return LockAwaiter(this); }
    bool locked() const { return locked_; }

private:
    void unlock();

    bool locked_ = false;
    std::list<LockAwaiter*> waiters_;
};

}  // namespace lirma
