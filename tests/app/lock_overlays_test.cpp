// The lock covers everything that is open: a dialog or a bottom sheet belongs to the window, not
// to the page stack that the lock replaces, so each one must be gone after a hide and restore,
// and a flow that waited on it must end as a cancel (no deletion, no navigation past the PIN).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <string>

#include "app/app_initializer.h"
#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/secure_storage_service.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/home/tx_detail_sheet.h"
#include "presentation/screens/home/wallet_detail_screen.h"
#include "presentation/widgets/bottom_sheet.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"

namespace lirma {
namespace {

using test::AppHarness;

int visibleDialogs() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(w) && w->isVisible()) ++count;
    }
    return count;
}

struct Overlay {
    const char* name;
    // Opens it on a running app whose wallet screen is shown; true when it is visible.
    std::function<bool(AppHarness&, WalletDetailScreen&)> open;
};

bool trigger(AppHarness& app, WalletDetailScreen& detail, const char* action) {
    QAction* a = detail.menu()->findChild<QAction*>(action);
    if (!a) return false;
    a->trigger();
    return test::waitUntil([] { return visibleDialogs() == 1; }, 5000);
}

TEST(LockOverlays, LockingClosesEveryDialogAndSheetAndEndsTheirFlowsAsCancelled) {
    const std::string phrase = MnemonicService::generate();
    const std::string address = AddressService::fromMnemonic(phrase);
    const Overlay overlays[] = {
        {"seed phrase",
         [](AppHarness& app, WalletDetailScreen& d) { return trigger(app, d, "menuSeed"); }},
        {"rename",
         [](AppHarness& app, WalletDetailScreen& d) { return trigger(app, d, "menuRename"); }},
        {"delete",
         [](AppHarness& app, WalletDetailScreen& d) { return trigger(app, d, "menuDelete"); }},
        {"transaction sheet",
         [address](AppHarness& app, WalletDetailScreen& d) {
             TxHistoryItem item;
             item.txhash = "ABC";
             item.from = address;
             item.to = address;
             openTxDetailSheet(&d, item, address);
             test::waitFor();
             return app.findIn<BottomSheet>(&app.window(), "bottomSheet") != nullptr;
         }},
        {"menu",
         [](AppHarness& app, WalletDetailScreen& d) {
             d.menu()->popup(d.mapToGlobal(QPoint(10, 10)));
             test::waitFor();
             return d.menu()->isVisible();
         }},
    };
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.name);
        AppHarness app;
        app.addWallet("1700000000000", "Main", address, phrase);
        app.setPin("246810");
        test::awaitTask(app.storage().setBiometricEnabled(true));
        app.biometrics().available = true;
        app.biometrics().succeed = true;
        app.startApp("/home");
        app.router().push(routes::wallet, WalletArgs{"1700000000000"});
        test::waitFor();
        QPointer<WalletDetailScreen> detail = dynamic_cast<WalletDetailScreen*>(app.page());
        ASSERT_TRUE(detail);
        QPointer<QMenu> menu = detail->menu();
        ASSERT_TRUE(overlay.open(app, *detail));
        // The PIN screen would let a working biometric unlock at once.
        app.biometrics().succeed = false;

        app.window().hide();
        test::waitFor();
        app.window().show();
        test::waitFor(100);
        EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});
        EXPECT_EQ(visibleDialogs(), 0);
        EXPECT_EQ(app.findIn<BottomSheet>(&app.window(), "bottomSheet"), nullptr);
        EXPECT_FALSE(menu && menu->isVisible());
        // Whatever the flow would have done after its dialog, it did not: the wallet is whole
        // and the PIN screen stays.
        EXPECT_EQ(app.container().read(walletsProvider)->state().size(), 1u);
        EXPECT_TRUE(test::awaitTask(app.storage().getMnemonic("1700000000000")).has_value());
        EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});
    }
}

}  // namespace
}  // namespace lirma
