#include "app/app_initializer.h"

#include <QPointer>
#include <QTimer>

#include "app/idle_lock.h"
#include "app/lifecycle_lock.h"
#include "app/lirma_wallet_app.h"
#include "app/main_menu.h"
#include "core/detached_task.h"
#include "data/services/device_security_service.h"
#include "presentation/theme.h"
#include "presentation/widgets/dialogs.h"
#include "presentation/widgets/icons.h"
#include "state/provider_container.h"
#include "state/providers/node_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

AppInitializer::AppInitializer(std::string initialRoute, ScreenEnv env, DeviceCheck deviceCheck,
                               QObject* parent)
    : QObject(parent),
      initialRoute_(std::move(initialRoute)),
      env_(std::move(env)),
      deviceCheck_(std::move(deviceCheck)) {
    if (!deviceCheck_) {
        deviceCheck_ = []() -> QCoro::Task<bool> {
            const DeviceSecurityService service;
            co_return co_await service.isDeviceCompromised();
        };
    }
    // The shared state is loaded before the first page is built, not right after its frame: the
    // stored lists are in memory already, the node list only starts its probes here, and the
    // home screen must neither show "No wallets yet" for a frame nor fetch its balances (kept
    // until a refresh) before the node manager has a node to ask.
    env_.container->read(walletsProvider)->load();
    env_.container->read(nodesProvider)->load();
    // Transactions a killed run left pending are followed again from the start.
    env_.container->read(pendingTxTrackerProvider);
    window_ = std::make_unique<LirmaWalletApp>(initialRoute_, env_);
    lock_ = new LifecycleLock(window_->router(), this);
    lock_->watch(window_.get());
    menu_ = new MainMenu(window_.get(), lock_);
    new IdleLock(*env_.container, lock_, {}, std::chrono::minutes(1), this);
    QTimer::singleShot(0, this, [this] { startDetached(this, checkDevice(), "device check"); });
}

AppInitializer::~AppInitializer() = default;

void AppInitializer::show() { window_->show(); }

QCoro::Task<> AppInitializer::checkDevice() {
    QPointer self(this);
    const DeviceCheck check = deviceCheck_;
    const bool compromised = co_await check();
    if (self && compromised) showDeviceWarning(window_.get());
}

AppDialog* AppInitializer::showDeviceWarning(QWidget* anchor) {
    auto* dialog = new AppDialog(
        anchor, tr("Security Warning"),
        tr("This device appears to be rooted or jailbroken. Your wallet keys may be at risk.\n\n"
           "We strongly recommend using a non-compromised device to store cryptocurrency."));
    dialog->setObjectName("securityWarning");
    dialog->setTitleIcon(iconPixmap(Icon::Warning, 28, Theme::scheme().error));
    dialog->setDismissible(false);
    dialog->setProperty("keepOverLock", true);
    dialog->addButton("ok", tr("I understand the risks"), AppDialog::Kind::Filled);
    dialog->open();
    return dialog;
}

}  // namespace lirma
