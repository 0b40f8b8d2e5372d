#include "core/detached_task.h"

namespace lirma {

namespace detail {

QCoro::Task<> runDetached(QPointer<QObject> context, bool hasContext, QCoro::Task<> task,
                          const QLoggingCategory& category, std::string what) {
    try {
        co_await std::move(task);
    } catch (...) {
        // Only the failure's kind and text: the tasks started this way never carry a secret in
        // their errors (those are the node's answers and the wallet's own messages).
        if (category.isWarningEnabled()) {
            QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning()
                << what.c_str() << "failed:" << errorText(std::current_exception()).c_str();
        }
        co_return;
    }
    if (hasContext && !context && category.isDebugEnabled()) {
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).debug()
            << what.c_str() << "finished after its owner went away";
    }
}

}  // namespace detail

}  // namespace lirma
