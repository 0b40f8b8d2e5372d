// The wallet's coroutines return QCoro::Task. A task starts at once and keeps its failure until
// someone awaits it, so a task that is dropped loses its error without a word. Declaring the
// type [[nodiscard]] before QCoro defines it makes the compiler report every dropped task;
// a task that nobody awaits on purpose goes through startDetached (core/detached_task.h),
// which logs its failure. The project includes this header in place of <qcoro/qcorotask.h>,
// and it comes first in the precompiled headers, so every unit sees the attribute before any
// QCoro header defines the type.
#pragma once

namespace QCoro {
template <typename T>
class [[nodiscard("await the task, or start it with startDetached")]] Task;
}  // namespace QCoro

#include <qcoro/qcorotask.h>
