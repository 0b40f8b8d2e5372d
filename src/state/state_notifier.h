// State holders: an object that owns one immutable state value and publishes every new value to
// its listeners.
//
//   class CounterNotifier : public lirma::StateNotifier<int> {
//   public:
//       CounterNotifier() : StateNotifier(0) {}
//       void increment() { setState(state() + 1); }
//   };
//
//   auto counter = std::make_shared<CounterNotifier>();
//   lirma::Subscription sub = counter->listen([](const int& v) { /* redraw */ });
//   counter->increment();   // the listener sees 1
//   sub.reset();            // or let `sub` go out of scope: no more calls
//
// A widget keeps the Subscription as a member, so it stops listening when it is destroyed. A
// Subscription may outlive its notifier; cancelling it then does nothing.
//
// Asynchronous holders check `alive()` of a token taken before a co_await: once the holder has
// been disposed (or destroyed) the token reports false and the coroutine must not touch `this`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lirma {

// A listening registration that ends when this handle is destroyed or reset. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// Tells a coroutine whether the holder that started it may still be touched.
class AliveToken {
public:
    AliveToken() = default;
    explicit AliveToken(std::weak_ptr<const bool> flag) : flag_(std::move(flag)) {}
    bool alive() const {
        auto flag = flag_.lock();
        return flag && *flag;
    }

private:
    std::weak_ptr<const bool> flag_;
};

// Anything that can be disposed by the container that owns it.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void dispose() = 0;
};

template <typename S>
class StateNotifier : public Disposable {
public:
    using State = S;
    using Listener = std::function<void(const S&)>;

    explicit StateNotifier(S initial) : state_(std::move(initial)) {}
    StateNotifier(const StateNotifier&) = delete;
    StateNotifier& operator=(const StateNotifier&) = delete;
    ~StateNotifier() override {
        *alive_ = false;
        listeners_->clear();
    }

    const S& state() const { return state_; }

    // Calls `listener` with every state published from now on (and once at once with the current
    // state when `fireImmediately`).
    Subscription listen(Listener listener, bool fireImmediately = false) {
        const auto id = nextId_++;
        auto fn = std::make_shared<Listener>(std::move(listener));
        listeners_->push_back({id, fn});
        if (fireImmediately) (*fn)(state_);
        std::weak_ptr<std::vector<Slot>> weak = listeners_;
        return Subscription([weak, id] {
            if (auto list = weak.lock()) {
                std::erase_if(*list, [id](const Slot& slot) { return slot.id == id; });
            }
        });
    }

    // After disposal the state no longer changes and listeners are dropped.
    void dispose() override {
        if (!*alive_) return;
        *alive_ = false;
        listeners_->clear();
        onDispose();
    }
    bool mounted() const { return *alive_; }
    AliveToken aliveToken() const { return AliveToken(alive_); }

protected:
    // Publishes `next` to every listener; ignored once disposed. A listener may cancel any
    // subscription, or dispose this holder, while it is being called.
    void setState(S next) {
        if (!*alive_) return;
        state_ = std::move(next);
        // Copies keep the flag and the list alive if a listener destroys this holder.
        auto alive = alive_;
        auto list = listeners_;
        const std::vector<Slot> snapshot = *list;
        for (const auto& slot : snapshot) {
            if (!*alive) break;
            const bool stillListening = std::any_of(list->begin(), list->end(),
                                                    [&](const Slot& s) { return s.id == slot.id; });
            if (stillListening) (*slot.fn)(state_);
        }
    }
    virtual void onDispose() {}

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<Listener> fn;
    };
    S state_;
    std::shared_ptr<std::vector<Slot>> listeners_ = std::make_shared<std::vector<Slot>>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t nextId_ = 1;
};

// A holder whose state is set from outside; the container uses it for derived values.
template <typename S>
class ValueNotifier : public StateNotifier<S> {
public:
    explicit ValueNotifier(S initial) : StateNotifier<S>(std::move(initial)) {}
    void set(S next) { this->setState(std::move(next)); }
};

}  // namespace lirma
