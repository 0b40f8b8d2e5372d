#pragma once

#include <qcoro/qcorotask.h>

#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace lirma::test {

namespace detail {

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
struct Waiter {
    QEventLoop loop;
    bool done = false;
    std::optional<Stored<T>> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<> drive(QCoro::Task<T>& task, Waiter<T>& waiter) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            waiter.value.emplace();
        } else {
            waiter.value.emplace(co_await task);
        }
    } catch (...) {
        waiter.error = std::current_exception();
    }
    waiter.done = true;
    waiter.loop.quit();
}

}  // namespace detail

// Runs the event loop until the task has finished and gives its result, rethrowing its failure
// (QCoro::waitFor loses the failure and never returns). A task still running after `timeoutMs`
// aborts the test program: it would otherwise hang.
template <typename T>
T await(QCoro::Task<T> task, int timeoutMs = 60000) {
    detail::Waiter<T> waiter;
    auto driver = detail::drive(task, waiter);
    if (!waiter.done) {
        QTimer::singleShot(timeoutMs, &waiter.loop, [&] {
            std::fprintf(stderr, "task still running after %d ms\n", timeoutMs);
            std::abort();
        });
        waiter.loop.exec();
    }
    if (waiter.error) std::rethrow_exception(waiter.error);
    if constexpr (!std::is_void_v<T>) return std::move(*waiter.value);
}

}  // namespace lirma::test
