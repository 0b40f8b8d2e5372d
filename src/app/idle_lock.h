#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

#include "state/state_notifier.h"

namespace lirma {

class LifecycleLock;
class ProviderContainer;

// Locks the wallet after the minutes of no input the user chose ("Lock after" in the Security
// settings; Off never locks). Input is any key, click, wheel or pointer move in the app. The
// idle time is measured on the wall clock, so that a laptop that slept past the limit is
// locked on its first input after waking, not given the rest of the limit again. No timer runs
// while the setting is Off, and none wakes the app more than once per limit.
class IdleLock : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `minute` is how long one minute of the setting lasts (tests shorten it).
    IdleLock(ProviderContainer& container, LifecycleLock* lock, Clock clock = {},
             std::chrono::milliseconds minute = std::chrono::minutes(1), QObject* parent = nullptr);
    ~IdleLock() override;

    bool active() const { return limit_.count() > 0; }
    // Counts as input: the idle time starts again (after locking if it was over already).
    void noteInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configure(int minutes);
    void check();

    QPointer<LifecycleLock> lock_;
    Clock clock_;
    std::chrono::milliseconds minute_;
    std::chrono::milliseconds limit_{0};
    std::chrono::system_clock::time_point lastInput_;
    QTimer timer_;
    Subscription preferences_;
};

}  // namespace lirma
