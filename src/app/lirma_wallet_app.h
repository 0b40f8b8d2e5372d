#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "presentation/navigation/screen_env.h"

namespace lirma {

class Router;

// The one main window, titled "Lirma Wallet": the themes and the router with its routes.
class LirmaWalletApp : public QMainWindow {
    Q_OBJECT
public:
    LirmaWalletApp(std::string initialRoute, ScreenEnv env, QWidget* parent = nullptr);
    ~LirmaWalletApp() override;

    Router* router() const { return router_.get(); }
    ScreenEnv& env() { return env_; }

private:
    ScreenEnv env_;
    std::unique_ptr<Router> router_;
};

}  // namespace lirma
