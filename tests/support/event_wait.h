#pragma once

// The tests' one way to wait: run the event loop until a condition holds, or for a while. A
// coroutine's task is run to its end with awaitTask (support/await_task.h) instead.
//
//     ASSERT_TRUE(waitUntil([&] { return !list->isRefreshing(); }));
//     ASSERT_TRUE(app.reach("/home"));   // a route: the screen harness says where it is instead
//     waitFor();      // let what is posted run (and deferred deletions happen)
//
// Both go through QTest::qWait, so that widgets deleted later are deleted while they wait.

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace lirma::test {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held. The
// default bound is for a sanitizer build on a busy machine, many times slower than an optimised
// one; a wait that succeeds ends at once, whatever its bound.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(5);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void waitFor(int ms = 20) { QTest::qWait(ms); }

}  // namespace lirma::test
