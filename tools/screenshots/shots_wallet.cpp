/*
 * Registers screenshot scenes for the wallet detail page, from an empty history to the sheet, the
 * menu actions and an unknown wallet id. The scenes build on wallet, which fullHistory extends
 * with chain entries. openDetail then brings the page up and waits for the history, and the menu
 * scenes go on through detail.
 */
#include <QAction>
#include <QMenu>
#include <QTest>

#include "presentation/navigation/routes.h"
#include "presentation/screens/home/tx_history_list.h"
#include "presentation/screens/home/wallet_detail_screen.h"
#include "support/app_harness.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::AppHarness;
using test::ScreenHarness;

// The stored wallet and the path in openDetail both use this id, so the page finds its wallet.
const std::string kId = "1700000000000";

// Returns the concrete type because fullHistory still needs chain(); scenes that use it directly
// convert to the base pointer.
std::unique_ptr<AppHarness> wallet() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    app->addWallet(kId, "Main Wallet", kSampleAddress, kSamplePhrase);
    app->setPin("246810");
    app->setBalance(kSampleAddress, Amount("1234560000000"), Amount("250000000000"));
    return app;
}

// Every kind of entry once, at increasing ages.
std::unique_ptr<ScreenHarness> fullHistory() {
    auto app = wallet();
    auto& c = app->chain();
    const std::string& me = kSampleAddress;
    const std::string& other = kSampleAddress2;
    // The last argument is an age in seconds: 59 * 60 is 3540, a minute short of an hour, and 20 *
    // 86400 is twenty days. The number before it falls from 20 to 10 as the age grows, so a new
    // entry should keep both in order.
    c.pastSend(other, me, "1500000000", "", 20, 30);
    c.pastSend(me, other, "250000000000", "rent", 19, 59 * 60);
    c.pastVestingReward(me, "12500000000", 42, 18, 3 * 3600);
    c.pastVestingReward(me, "800000000", std::nullopt, 17, 5 * 3600);
    c.pastCollateral(true, me, "10000000000", 16, 86400);
    c.pastCollateral(false, me, "2000000000", 15, 2 * 86400);
    c.pastVote(me, "12", "VOTE_OPTION_NO_WITH_VETO", 14, 6 * 86400);
    c.pastGrant(me, other, 13, 7 * 86400);
    c.pastUnjail(me, "lirmavaloper1q8mz7e2yv5x4kqh9dr6tcw3np0s8fj2lm0d9s", 12, 9 * 86400);
    c.pastContractCall(me, other, "withdraw", "3000000000", 11, 12 * 86400);
    c.pastContractCall(me, other, "deposit", "5000000000", 10, 20 * 86400);
    return app;
}

void openDetail(ScreenHarness& app) {
    // From the home stand-in, as a user comes: the node list is loaded by then.
    app.start("/home");
    app.router().go("/wallet/" + kId);
    lirma::test::waitUntil([&] { return app.find("historyLoading") == nullptr; });
    lirma::test::waitFor(100);
}

// Gives null unless the current page is a WalletDetailScreen, so openDetail has to run first.
WalletDetailScreen* detail(ScreenHarness& app) {
    return dynamic_cast<WalletDetailScreen*>(app.page());
}

const bool registered = [] {
    addWith(
        "wallet-detail-empty", [] { return std::unique_ptr<ScreenHarness>(wallet()); }, openDetail);
    addWith("wallet-detail-history", fullHistory, openDetail);
    addWith("wallet-detail-nlirma", fullHistory, [](ScreenHarness& app) {
        openDetail(app);
        app.click("balanceArea");
    });
    addWith("wallet-detail-sheet", fullHistory, [](ScreenHarness& app) {
        openDetail(app);
        auto* list = app.find<TxHistoryList>("txHistoryList");
        if (!list) return;
        // The click goes to the viewport, which is the widget that receives a scroll area's mouse
        // events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
        lirma::test::waitFor(400);  // the sheet rises
    });
    addWith("wallet-detail-rename", fullHistory, [](ScreenHarness& app) {
        openDetail(app);
        detail(app)->menu()->findChild<QAction*>("menuRename")->trigger();
        lirma::test::waitFor();
    });
    addWith("wallet-detail-delete", fullHistory, [](ScreenHarness& app) {
        openDetail(app);
        detail(app)->menu()->findChild<QAction*>("menuDelete")->trigger();
        lirma::test::waitFor();
    });
    addWith("wallet-detail-seed", fullHistory, [](ScreenHarness& app) {
        openDetail(app);
        detail(app)->menu()->findChild<QAction*>("menuSeed")->trigger();
        lirma::test::waitFor();
        // This has to match the PIN set in wallet.
        app.type("pinField", "246810");
        lirma::test::waitUntil([&] { return app.find("seedGrid") != nullptr; });
    });
    // The only wallet stored is kId, so 42 matches none.
    addWith(
        "wallet-not-found", [] { return std::unique_ptr<ScreenHarness>(wallet()); },
        [](ScreenHarness& app) { app.start("/wallet/42"); });
    return true;
}();

}  // namespace
}  // namespace lirma::shots
