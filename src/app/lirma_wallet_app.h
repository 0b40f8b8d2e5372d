#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "presentation/navigation/screen_env.h"

namespace lirma {

class Router;

// The one main window, titled "Lirma Wallet": the themes and the router with its routes. It
// opens at its size and place of last time (kept in the preferences when it closes), or at a
// default size that fits a 1366x768 screen.
class LirmaWalletApp : public QMainWindow {
    Q_OBJECT
public:
    LirmaWalletApp(std::string initialRoute, ScreenEnv env, QWidget* parent = nullptr);
    ~LirmaWalletApp() override;

    Router* router() const { return router_.get(); }
    ScreenEnv& env() { return env_; }

    // The first size on a screen offering `available` to windows, when no size was kept.
    static constexpr QSize kDefaultSize{480, 720};
    static QSize defaultSize(QSize available);

protected:
    // Keeps the size and place in the preferences, for the next start.
    void closeEvent(QCloseEvent* event) override;

private:
    // The kept size and place, or the default size on the window's screen.
    void placeWindow();

    ScreenEnv env_;
    std::unique_ptr<Router> router_;
};

}  // namespace lirma
