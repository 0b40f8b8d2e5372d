#include "app/idle_lock.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/lifecycle_lock.h"
#include "state/providers/preferences_provider.h"

namespace lirma {

IdleLock::IdleLock(ProviderContainer& container, LifecycleLock* lock, Clock clock,
                   std::chrono::milliseconds minute, QObject* parent)
    : QObject(parent), lock_(lock), clock_(std::move(clock)), minute_(minute) {
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &IdleLock::check);
    lastInput_ = clock_();
    preferences_ = container.listen(preferencesProvider, [this](const Preferences& preferences) {
        configure(preferences.lockAfterMinutes);
    });
    configure(container.read(preferencesProvider)->state().lockAfterMinutes);
    QCoreApplication::instance()->installEventFilter(this);
}

IdleLock::~IdleLock() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void IdleLock::configure(int minutes) {
    limit_ = minute_ * minutes;
    lastInput_ = clock_();
    if (active()) {
        timer_.start(limit_);
    } else {
        timer_.stop();
    }
}

bool IdleLock::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // Spontaneous only: what the program sends itself is no sign of a person.
            if (event->spontaneous()) noteInput();
            break;
        default:
            break;
    }
    return false;
}

void IdleLock::noteInput() {
    if (!active()) return;
    const auto now = clock_();
    // Over the limit already (the timer was held up, the machine slept): the input is the
    // first after the limit and finds the wallet locked.
    if (now - lastInput_ >= limit_) {
        check();
        return;
    }
    // Only the time is kept: the timer, when it fires, works out what is left.
    lastInput_ = now;
}

void IdleLock::check() {
    if (!active()) return;
    const auto now = clock_();
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastInput_);
    if (idle >= limit_) {
        if (lock_) lock_->lockNow();
        lastInput_ = now;
        timer_.start(limit_);
        return;
    }
    timer_.start(limit_ - idle);
}

}  // namespace lirma
