#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace lirma::test {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held. The
// default bound is for a sanitizer build on a busy machine, many times slower than an optimised
// one; a wait that succeeds ends at once, whatever its bound.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void waitFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
}

namespace detail {
template <typename T>
struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
}  // namespace detail

// Runs the event loop until `task` ends; returns its value or rethrows its failure.
template <typename T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = 30000) {
    auto outcome = std::make_shared<detail::Outcome<T>>();
    detail::settle<T>(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->done; }, timeoutMs)) {
        throw std::runtime_error("task did not finish in time");
    }
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

}  // namespace lirma::test
