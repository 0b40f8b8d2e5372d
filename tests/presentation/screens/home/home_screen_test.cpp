/*
 * Drives the home screen end to end: a test seeds wallets, balances and fake node answers in its
 * own AppHarness, starts it at "/home" and then finds widgets by object name. Faults and balances
 * that the first frame should meet are set before start; a later change on the node reaches the
 * screen through checkNodes or the F5 refresh. What depends on a network answer is polled with
 * waitUntil, while widgets that are built with the screen are checked straight away. Several tests
 * also read provider state from the app's container, so that screen and state are held to the same
 * answer.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "core/network/node_manager.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/home/node_bar.h"
#include "presentation/screens/home/wallet_card.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/providers/node_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"

namespace lirma {
namespace {

using test::AppHarness;
using test::FakeResponse;

// Two wallets of the fixture phrases ("abandon ... art" and "hamster diagram ...").
const std::string kAddressA = "lirma13wm6a6sea08j7auq63wy42l8fsrwd9jkp4f3yx";
// The address that importing kPhraseB yields. The import test pastes the phrase and expects this
// address on the new wallet, so the two constants must change together.
const std::string kAddressB = "lirma1mjwmuc44zxm95s2843spud3y6l6akghamf84zx";
const QString kPhraseB =
    "hamster diagram private dutch cause delay private meat slide toddler razor book happy fancy "
    "gospel tennis maple dilemma loan word shrug inflict delay length";

QString balanceOf(AppHarness& app, const QString& card) {
    auto* label = app.findIn<QLabel>(app.find(card), "walletBalance");
    return label ? label->text() : QString("<none>");
}

TEST(HomeScreen, WithoutWalletsInvitesToCreateOneAndHasNoNodeBar) {
    AppHarness app;
    app.start("/home");
    // Waiting for a healthy node gives the missing bar below its meaning: without the wait, the
    // bar could be absent merely because no node had been chosen yet.
    ASSERT_TRUE(test::waitUntil([&] {
        auto active = app.container().read(nodesProvider)->state().activeNode;
        return active && active->isHealthy();
    }));
    EXPECT_EQ(app.page()->title(), "Lirma Wallet");
    EXPECT_EQ(app.text("noWallets"), "No wallets yet");
    EXPECT_EQ(app.find("nodeBar"), nullptr);  // even with a healthy active node
    EXPECT_EQ(app.find("addWalletButton"), nullptr);
    EXPECT_EQ(app.text("createWalletButton"), "Create Wallet");
    app.click("createWalletButton");
    // Home is replaced, not covered: with no wallet there is nothing to go back to. With a wallet
    // present, the same screen is pushed on top of home.
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/onboarding/create"});
}

TEST(HomeScreen, NodeBarShowsTheActiveNodesHealthAndLatency) {
    AppHarness app;
    app.addRoute(routes::settingsNodes.pattern);
    app.addWallet("1", "Main", kAddressA);
    app.start("/home");
    // One node answer and what the bar makes of it. A node that answers but is syncing or on
    // another chain is "online" with an orange dot; the failing one is "offline". The latency flag
    // says whether the label exists at all.
    struct Case {
        const char* what;
        FakeResponse status;
        const char* health;
        QString dot;
        bool latency;
    };
    const Case cases[] = {
        {"healthy", AppHarness::statusAnswer().after(std::chrono::milliseconds(30)), "healthy",
         "#4caf50", true},
        {"syncing", AppHarness::statusAnswer(true), "online", "#ff9800", false},
        {"another chain", AppHarness::statusAnswer(false, "other-chain"), "online", "#ff9800",
         false},
        {"failing", FakeResponse::error(500), "offline", "#f44336", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is swapped before the check that reads it. The same app serves all four
        // cases, so the bar may still carry the previous case's health, hence the wait on the
        // property.
        app.setStatus(c.status);
        ASSERT_TRUE(app.checkNodes());
        ASSERT_TRUE(test::waitUntil([&] {
            QWidget* bar = app.find("nodeBar");
            return bar && bar->property("health").toString() == c.health;
        }));
        EXPECT_EQ(app.text("nodeLabel"), QString::fromStdString(app.node().host()));
        EXPECT_EQ(app.find("nodeDot")->property("dotColor").toString(), c.dot);
        if (c.latency) {
            const auto active = app.container().read(nodesProvider)->state().activeNode;
            ASSERT_TRUE(active);
            // The healthy answer is held back 30 ms, which gives a lower bound but no exact
            // figure. The label is therefore compared with the number in the state: a measured 34
            // must read "34ms".
            EXPECT_GE(active->latencyMs(), 30);
            EXPECT_EQ(app.text("nodeLatency"), QString::number(active->latencyMs()) + "ms");
        } else {
            // Without a healthy node the label is left out, not emptied.
            EXPECT_EQ(app.find("nodeLatency"), nullptr);
        }
    }
    // The bar sits above the first card and leads to the node settings.
    EXPECT_LT(app.find("nodeBar")->mapTo(app.page(), QPoint()).y(),
              app.find("walletCard_1")->mapTo(app.page(), QPoint()).y());
    app.click("nodeBar");
    EXPECT_EQ(app.stack(), (std::vector<std::string>{"/home", "/settings/nodes"}));
}

TEST(HomeScreen, CardsShowNameShortAddressAndTotalBalance) {
    AppHarness app;
    app.addWallet("1", "Main", kAddressA);
    app.addWallet("2", "Savings", kAddressB);
    // The card adds both amounts: 1,000,000,000 + 500,000,000 = 1,500,000,000, shown as "1.50 LRM"
    // at 1,000,000,000 to one LRM. Whole figures drop the decimals, as in "2 LRM" further down.
    app.setBalance(kAddressA, Amount(1'000'000'000), Amount(500'000'000));
    // In place before start, so that the card's first fetch is the one that fails. The setBalance
    // call for the same address further down makes the node answer again.
    app.node().on("GET", "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + kAddressB,
                  FakeResponse::error(500));
    app.start("/home");

    QWidget* first = app.find("walletCard_1");
    QWidget* second = app.find("walletCard_2");
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->mapTo(app.page(), QPoint()).y(), second->mapTo(app.page(), QPoint()).y());
    EXPECT_EQ(app.findIn<QLabel>(first, "walletName")->text(), "Main");
    // Cards keep the first twelve and the last six characters; history rows keep ten and six.
    EXPECT_EQ(app.findIn<QLabel>(first, "walletAddress")->text(), "lirma13wm6a6...p4f3yx");
    EXPECT_EQ(app.findIn<QLabel>(second, "walletAddress")->text(), "lirma1mjwmuc...mf84zx");
    EXPECT_TRUE(test::waitUntil([&] { return balanceOf(app, "walletCard_1") == "1.50 LRM"; }))
        << balanceOf(app, "walletCard_1").toStdString();
    // A failed fetch is not a zero: the card says it has no figure, and asks again once the
    // node answers (here: the pull to refresh).
    EXPECT_TRUE(test::waitUntil([&] { return balanceOf(app, "walletCard_2") == "--"; }))
        << balanceOf(app, "walletCard_2").toStdString();
    app.setBalance(kAddressB, Amount(2'000'000'000));
    app.key(Qt::Key_F5);
    EXPECT_TRUE(test::waitUntil([&] { return balanceOf(app, "walletCard_2") == "2 LRM"; }))
        << balanceOf(app, "walletCard_2").toStdString();

    // Shortened the same way whatever the length.
    EXPECT_EQ(WalletCard::shortAddress("lirma1short"), "lirma1short...1short");
    // A text shorter than both cuts appears whole on either side, so three characters give
    // "abc...abc".
    EXPECT_EQ(WalletCard::shortAddress("abc"), "abc...abc");
}

// What start-up found in the credential store reaches the user: a wallet without its phrase
// says so on its card (also to a screen reader) and on its detail screen, and the restored
// wallets are told once.
TEST(HomeScreen, AWalletWithoutItsPhraseSaysSoAndRestoredWalletsAreToldOnce) {
    AppHarness app;
    app.addRoute(routes::settings.pattern);
    app.addWallet("1", "Main", kAddressA);
    // This wallet gets its phrase and the first one does not, which matches the check result set
    // next.
    app.addWallet("2", "Recovered wallet", kAddressB, kPhraseB.toStdString());
    // Set by hand before the screen is built: the first list holds the restored wallets, the
    // second the ids whose phrase is missing.
    app.container()
        .read(walletStoreCheckProvider)
        ->set({{WalletModel("2", "Recovered wallet", kAddressB)}, {"1"}});
    app.start("/home");

    const QString note =
        "Seed phrase not found in the credential store: import it again to use this wallet";
    QWidget* missing = app.find("walletCard_1");
    QWidget* whole = app.find("walletCard_2");
    ASSERT_TRUE(missing && whole);
    auto* shown = app.findIn<QLabel>(missing, "missingPhraseNote");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), note);
    EXPECT_EQ(missing->accessibleDescription(), note);
    EXPECT_FALSE(app.findIn<QLabel>(whole, "missingPhraseNote"));
    EXPECT_TRUE(whole->accessibleDescription().isEmpty());

    auto* notice = app.findIn<QLabel>(&app.window(), "noticeLabel");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(),
              "Wallets restored from their seed phrases in the credential store: "
              "lirma1mjwmuc...mf84zx");
    // Showing the notice empties the restored list, and that is what keeps it from being told
    // again when home comes back.
    EXPECT_TRUE(app.container().read(walletStoreCheckProvider)->state().restored.empty());
    // Put away first, so that a notice found after the trip to settings and back could only be a
    // new one.
    notice->hide();
    app.router().push("/settings");
    test::waitFor();
    app.router().pop();
    test::waitFor();
    EXPECT_FALSE(app.findIn<QLabel>(&app.window(), "noticeLabel")) << "told twice";

    app.router().go("/wallet/1");
    test::waitFor();
    ASSERT_TRUE(app.find<QLabel>("missingPhraseNote"));
    EXPECT_EQ(app.find<QLabel>("missingPhraseNote")->text(), note);
    app.router().go("/wallet/2");
    test::waitFor();
    EXPECT_FALSE(app.find("missingPhraseNote"));
}

TEST(HomeScreen, ACardShowsProgressWhileItsBalanceLoads) {
    AppHarness app;
    app.addWallet("1", "Main", kAddressA);
    // An answer that never comes keeps the card in its loading state for the whole test, so the
    // checks below need no waiting.
    app.node().on("GET", "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + kAddressA,
                  FakeResponse::hangForever());
    app.start("/home");
    QWidget* card = app.find("walletCard_1");
    ASSERT_NE(card, nullptr);
    EXPECT_NE(app.findIn<QWidget>(card, "spinner"), nullptr);
    EXPECT_EQ(app.findIn<QWidget>(card, "walletBalance"), nullptr);
}

TEST(HomeScreen, PullToRefreshFetchesEveryBalanceAgain) {
    AppHarness app;
    app.addWallet("1", "Main", kAddressA);
    app.addWallet("2", "Savings", kAddressB);
    app.setBalance(kAddressA, Amount(2'000'000'000));
    app.setBalance(kAddressB, Amount(3'000'000'000));
    app.start("/home");
    ASSERT_TRUE(test::waitUntil([&] { return balanceOf(app, "walletCard_2") == "3 LRM"; }));
    // Counts the requests the node received for the first wallet, which tells a kept balance from
    // one fetched again with the same figure.
    const auto fetchesOfA = [&] {
        return app.node().count("GET",
                                "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + kAddressA);
    };
    EXPECT_EQ(fetchesOfA(), 1u);

    // Kept until refreshed: a new home screen does not fetch again.
    app.setBalance(kAddressA, Amount(4'000'000'000));
    app.setBalance(kAddressB, Amount(5'000'000'000));
    app.router().go(routes::home);
    // That something does not happen cannot be polled for; the 100 ms give an unwanted fetch time
    // to reach the node before the count is read.
    test::waitFor(100);
    EXPECT_EQ(fetchesOfA(), 1u);
    EXPECT_EQ(balanceOf(app, "walletCard_1"), "2 LRM");

    app.key(Qt::Key_F5);
    EXPECT_TRUE(test::waitUntil([&] {
        // Both cards must change after one key press: 2 to 4 and 3 to 5. The count below then
        // shows that the refresh cost the first wallet exactly one more request.
        return balanceOf(app, "walletCard_1") == "4 LRM" &&
               balanceOf(app, "walletCard_2") == "5 LRM";
    }));
    EXPECT_EQ(fetchesOfA(), 2u);
}

TEST(HomeScreen, OpeningACardMakesItsWalletActive) {
    AppHarness app;
    app.addRoute(routes::wallet.pattern);
    app.addWallet("1", "Main", kAddressA);
    app.addWallet("2", "Savings", kAddressB);
    app.start("/home");
    // The first wallet is active before anything is opened, so both switches below are real
    // changes.
    EXPECT_EQ(app.container().read(activeWalletProvider)->state()->id(), "1");
    app.click("walletCard_2");
    EXPECT_EQ(app.container().read(activeWalletProvider)->state()->id(), "2");
    EXPECT_EQ(app.stack(), (std::vector<std::string>{"/home", "/wallet/2"}));

    // The keyboard opens a card too.
    app.router().pop();
    test::waitFor();
    // The key press goes to whatever holds the focus, so the focus decides which card Return
    // opens.
    app.find("walletCard_1")->setFocus();
    app.key(Qt::Key_Return);
    EXPECT_EQ(app.container().read(activeWalletProvider)->state()->id(), "1");
    EXPECT_EQ(app.path(), "/wallet/1");
}

TEST(HomeScreen, AddWalletLeadsThroughImportToASecondCard) {
    AppHarness app;
    app.addWallet("1", "Main", kAddressA);
    app.setPin("246810");
    app.start("/home");
    EXPECT_EQ(app.text("addWalletButton"), "Add Wallet");
    app.click("addWalletButton");
    EXPECT_EQ(app.stack(), (std::vector<std::string>{"/home", "/onboarding/create"}));
    ASSERT_NE(app.find("backButton"), nullptr);  // the user may change their mind

    // Two screens use the name "importButton": this click leads to the import form, the one after
    // pasting submits the phrase.
    app.click("importButton");
    app.click("modePaste");
    app.find<QPlainTextEdit>("pasteField")->setPlainText(kPhraseB);
    app.click("importButton");
    ASSERT_EQ(app.path(), "/onboarding/name");
    // Cleared so that a name already in the field cannot mix with the typed one.
    app.find<QLineEdit>("nameField")->clear();
    app.type("nameField", "Savings");
    app.click("continueButton");
    // With a PIN set the wallet is stored at once and the stack starts over at home.
    ASSERT_TRUE(test::waitUntil([&] { return app.stack() == std::vector<std::string>{"/home"}; }));

    const auto wallets = app.container().read(walletsProvider)->state();
    ASSERT_EQ(wallets.size(), 2u);
    EXPECT_EQ(wallets[1].name(), "Savings");
    EXPECT_EQ(wallets[1].address(), kAddressB);
    // The imported wallet gets its id during the flow, so its card's object name has to be built
    // from the state.
    ASSERT_TRUE(test::waitUntil([&] {
        return app.find("walletCard_1") &&
               app.find("walletCard_" + QString::fromStdString(wallets[1].id()));
    }));
    EXPECT_EQ(app.findIn<QLabel>(app.find("walletCard_" + QString::fromStdString(wallets[1].id())),
                                 "walletAddress")
                  ->text(),
              "lirma1mjwmuc...mf84zx");
}

}  // namespace
}  // namespace lirma
