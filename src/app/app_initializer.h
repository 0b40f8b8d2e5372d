#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "core/task.h"

#include "presentation/navigation/screen_env.h"

class QWidget;

namespace lirma {

class AppDialog;
class LifecycleLock;
class LirmaWalletApp;
class MainMenu;

// What start-up runs once its stores are open: loads the shared state, builds the main window at
// the first route, checks the device, and locks the wallet whenever the app comes back from
// being hidden (for the life of the process).
//
//   ProviderContainer container({walletRepositoryProvider.overrideWithValue(wallets), ...});
//   ScreenEnv env;
//   env.container = &container;
//   AppInitializer app(firstRoute, env);
//   app.show();
class AppInitializer : public QObject {
    Q_OBJECT
public:
    // Whether the device looks compromised; the default asks DeviceSecurityService.
    using DeviceCheck = std::function<QCoro::Task<bool>()>;

    AppInitializer(std::string initialRoute, ScreenEnv env, DeviceCheck deviceCheck = {},
                   QObject* parent = nullptr);
    ~AppInitializer() override;

    const std::string& initialRoute() const { return initialRoute_; }
    LirmaWalletApp* window() const { return window_.get(); }
    LifecycleLock* lifecycleLock() const { return lock_; }
    MainMenu* mainMenu() const { return menu_; }

    void show();

    // The modal warning about a compromised device; only its button closes it.
    static AppDialog* showDeviceWarning(QWidget* anchor);

private:
    QCoro::Task<> checkDevice();

    std::string initialRoute_;
    ScreenEnv env_;
    DeviceCheck deviceCheck_;
    std::unique_ptr<LirmaWalletApp> window_;
    LifecycleLock* lock_ = nullptr;
    MainMenu* menu_ = nullptr;
};

}  // namespace lirma
