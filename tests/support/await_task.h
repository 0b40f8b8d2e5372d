#pragma once

// Runs a coroutine to its end from plain test code, on a nested Qt event loop.
//
//     Json answer = lirma::test::awaitTask(client.getNodeStatus());
//     EXPECT_THROW(lirma::test::awaitTask(client.getAccountInfo("x")), lirma::HttpException);
//
// Unlike QCoro::waitFor, a failure of the task is rethrown here instead of leaving the loop
// running forever, and a task that has not finished after `timeout` fails the call. The task
// itself is then left to finish on its own: what it writes to is shared with it, not kept in the
// caller's frame.

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include "core/task.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "core/detached_task.h"

namespace lirma::test {

namespace detail {

template <typename T>
struct TaskState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    std::exception_ptr error;
    bool done = false;
    QPointer<QEventLoop> loop;
};

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<TaskState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->result.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop) state->loop->quit();
}

}  // namespace detail

// The bound is for a sanitizer build on a busy machine; a task that ends returns at once.
template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    auto state = std::make_shared<detail::TaskState<T>>();
    QEventLoop loop;
    state->loop = &loop;
    startDetached(nullptr, detail::drive<T>(std::move(task), state), "awaited task");
    if (!state->done) {
        QTimer::singleShot(timeout, &loop, [&loop] { loop.exit(1); });
        loop.exec();
    }
    state->loop = nullptr;
    if (!state->done) throw std::runtime_error("task did not finish in time");
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state->result);
}

template <typename T>
T awaitTask(QCoro::Task<T> task, int timeoutMs) {
    return awaitTask(std::move(task), std::chrono::milliseconds(timeoutMs));
}

}  // namespace lirma::test
