// Starting a task that nobody awaits ("started, not awaited") without losing its failure: the
// task runs on the event loop, is dropped unfinished-but-harmless when its context object goes
// away first, and a failure is written to the log under the category of the caller.
//
//   startDetached(this, holder->refresh(), lcBalance(), "balance refresh");
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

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
    detail::runDetached(QPointer<QObject>(context), context != nullptr, std::move(task), category,
                        std::move(what));
}
inline void startDetached(QObject* context, QCoro::Task<> task, std::string what) {
    startDetached(context, std::move(task), lcTasks(), std::move(what));
}

}  // namespace lirma
