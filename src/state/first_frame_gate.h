#pragma once

#include <QObject>
#include <functional>

namespace lirma {

// Work that can wait for the main window's first frame: requests whose answers come after that
// frame anyway (a home screen with ten wallets asks for twenty balances while it is being built).
// The gate is open unless the application closes it for its start; it is opened once the first
// frame is on screen, and work given to a closed gate then runs in the order it was given.
class FirstFrameGate {
public:
    static void close();
    static void open();
    static bool isOpen();
    // Runs `work` at once while the gate is open, else when it opens, unless `context` is gone.
    static void whenOpen(QObject* context, std::function<void()> work);
};

}  // namespace lirma
