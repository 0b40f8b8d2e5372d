/*
 * Defines the categories without a severity threshold, so debug messages start enabled too.
 */
#include "core/log_categories.h"

namespace lirma {

Q_LOGGING_CATEGORY(lcApp, "lirma.app")
Q_LOGGING_CATEGORY(lcState, "lirma.state")
Q_LOGGING_CATEGORY(lcTasks, "lirma.tasks")
Q_LOGGING_CATEGORY(lcUi, "lirma.ui")

}  // namespace lirma
