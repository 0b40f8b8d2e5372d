// Starting a task that nobody awaits without losing its failure. The task runs on the event loop
// to its end, and a failure is written to the log under the category of the caller. The context
// object does not stop the task: a task that touches its owner after a wait checks a QPointer
// (or, off QObjects, an AliveToken) itself; the context only lets the log say that the task
// finished after its owner went away. Every task that is started and not awaited goes through
// here: the task type is [[nodiscard]] (core/task.h), so a dropped one does not compile.
//
//   startDetached(this, holder->refresh(), lcBalance(), "balance refresh");
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include "core/task.h"

#include <exception>
#include <string>

#include "core/errors.h"
#include "core/log_categories.h"

namespace lirma {

namespace detail {
QCoro::Task<> runDetached(QPointer<QObject> context, bool hasContext, QCoro::Task<> task,
                          const QLoggingCategory& category, std::string what);
}

// `context` may be null for a task that needs no owner to finish (it still logs).
inline void startDetached(QObject* context, QCoro::Task<> task, const QLoggingCategory& category,
                          std::string what) {
    // The one task dropped on purpose: it catches and logs whatever the task throws.
    static_cast<void>(detail::runDetached(QPointer<QObject>(context), context != nullptr,
                                          std::move(task), category, std::move(what)));
}
inline void startDetached(QObject* context, QCoro::Task<> task, std::string what) {
    startDetached(context, std::move(task), lcTasks(), std::move(what));
}

}  // namespace lirma
