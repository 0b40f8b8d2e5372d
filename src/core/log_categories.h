// The wallet's logging categories: every message goes through one of these, never through a bare
// qDebug. Enable or silence them with QT_LOGGING_RULES (e.g. "lirma.*.debug=true").
#pragma once

#include <QLoggingCategory>

namespace lirma {

Q_DECLARE_LOGGING_CATEGORY(lcApp)    // start-up, lock, windows
Q_DECLARE_LOGGING_CATEGORY(lcState)  // state holders and their background work
Q_DECLARE_LOGGING_CATEGORY(lcTasks)  // tasks started and not awaited
Q_DECLARE_LOGGING_CATEGORY(lcUi)     // screens

}  // namespace lirma
