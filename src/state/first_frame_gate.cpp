#include "state/first_frame_gate.h"

#include <QPointer>
#include <utility>
#include <vector>

namespace lirma {

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

bool g_open = true;
std::vector<Waiting>& waiting() {
    static std::vector<Waiting> list;
    return list;
}

}  // namespace

void FirstFrameGate::close() { g_open = false; }

void FirstFrameGate::open() {
    if (g_open) return;
    g_open = true;
    // Work may add work; what it adds runs at once, the gate being open.
    std::vector<Waiting> due = std::exchange(waiting(), {});
    for (Waiting& item : due) {
        if (item.context) item.work();
    }
}

bool FirstFrameGate::isOpen() { return g_open; }

void FirstFrameGate::whenOpen(QObject* context, std::function<void()> work) {
    if (g_open) {
        work();
        return;
    }
    waiting().push_back({QPointer<QObject>(context), std::move(work)});
}

}  // namespace lirma
