/*
 * Drives the collateral screens through their widgets: a test sets the node's answers, opens a
 * route, clicks and types by object name, then checks the texts shown and the requests or
 * transactions the node received. The fixture's node, router and app are shared by the helpers and
 * the test bodies. Answers go in before the step that fetches them, since a screen shows a changed
 * answer only after it loads again. Amounts travel as whole nlirma in strings and appear as LRM,
 * where 1 LRM is 1,000,000,000 nlirma.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "host_fixture.h"
#include "presentation/widgets/refreshable_list.h"
#include "state/providers/collateral_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {
namespace {

using test::FakeResponse;

// The path helpers are built on the fixture's `address`, so they answer for the first wallet only;
// a test with another wallet spells out its own paths.
class CollateralTest : public test::HostFixture {
protected:
    std::string collateralPath() const {
        return "/chain-api/brevicore/inference/collateral/collateral/" + address;
    }
    std::string unbondingPath() const {
        return "/chain-api/brevicore/inference/collateral/unbonding/" + address;
    }
    // Sets both queries together, so a test that gives only an amount gets a successful empty
    // unbonding list instead of a 404. A later call changes what the next load receives, not what
    // is already on screen.
    void serveCollateral(const std::string& nlirma, Json unbondings = Json::array()) {
        node.on("GET", collateralPath(),
                FakeResponse::json({{"amount", {{"denom", "nlirma"}, {"amount", nlirma}}}}));
        node.on("GET", unbondingPath(), FakeResponse::json({{"unbondings", unbondings}}));
    }
    void serveBalance(const std::string& nlirma) {
        node.on("GET", "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + address,
                FakeResponse::json({{"balances", {{{"denom", "nlirma"}, {"amount", nlirma}}}}}));
    }
    // Types `amount` on the amount screen, continues, and gives the error text shown (empty
    // when the form moved on to the confirmation).
    QString attempt(const QString& amount) {
        type("amountField", amount);
        // The path is read right after the click. A refused amount stays on the form, so calls can
        // follow one another; an accepted one leaves it, and the next call needs the form opened
        // again.
        click("continueButton");
        if (path() == "/host/collateral/confirm") return {};
        auto* error = find<QLabel>("amountError");
        // The marker keeps a form that stayed put without an error label from passing as success,
        // which is the empty string.
        return error ? error->text() : QStringLiteral("<none>");
    }
};

TEST_F(CollateralTest, OverviewShowsFiguresUnbondingOrNothingYet) {
    // No record at all: 404 for both queries.
    start("/host");
    tap(await("entry_collateral"));
    ASSERT_TRUE(app.reach("/host/collateral"));
    EXPECT_EQ(text("noCollateralText"), "No collateral yet");
    EXPECT_EQ(text("collateralAmount"), "0 LRM");
    // Withdraw stays enabled at zero; the limit is checked on the amount form.
    EXPECT_TRUE(find<QPushButton>("withdrawButton")->isEnabled());

    // Only unbonding entries: 0 LRM and the entries, without the empty text.
    node.on("GET", collateralPath(), FakeResponse::error(404, "not found", 5));
    // The collateral query still answers 404 while this one succeeds, so the entries must show
    // without a collateral record. 2500000000 nlirma gives 2.50 LRM.
    node.on("GET", unbondingPath(),
            FakeResponse::json({{"unbondings",
                                 {{{"amount", {{"denom", "nlirma"}, {"amount", "2500000000"}}},
                                   {"completion_epoch", "12"}}}}}));
    find<RefreshableList>("collateralList")->triggerRefresh();
    ASSERT_TRUE(await("unbondingEntry"));
    EXPECT_EQ(text("unbondingAmount"), "2.50 LRM");
    EXPECT_EQ(text("unbondingEpoch"), "Completion epoch: 12");
    EXPECT_FALSE(find("noCollateral"));
    EXPECT_EQ(text("collateralAmount"), "0 LRM");
}

TEST_F(CollateralTest, WithdrawAmountChecks) {
    serveCollateral("2000000000");
    start("/host/collateral");
    // The limit must be loaded before the form is used, or the last case would report that the
    // collateral is not loaded yet.
    ASSERT_TRUE(test::waitUntil([&] { return text("collateralAmount") == "2 LRM"; }));
    click("withdrawButton");
    ASSERT_TRUE(app.reach("/host/collateral/withdraw"));
    EXPECT_EQ(text("currentCollateral"), "Current collateral: 2 LRM");

    const std::pair<const char*, const char*> cases[] = {
        {"", "Enter amount"},
        {"abc", "Invalid amount"},
        {"0", "Amount must be positive"},
        {"-5", "Amount must be positive"},
        {"0.0000000001", "LRM has at most 9 decimals"},  // never cut to 0 or to a smaller amount
        {"1,5", "Use a point for decimals (0.5); a comma only groups thousands (1,000)"},
        {"2.000000001", "Exceeds current collateral"},
    };
    for (auto [amount, error] : cases) EXPECT_EQ(attempt(amount), error) << amount;

    // The same limit in the small unit, where commas group digits: 2,000,000,001 is one nlirma
    // above 2 LRM.
    click("unitChip_nlirma");
    EXPECT_EQ(attempt("2,000,000,001"), "Exceeds current collateral");
    // Has to come last, because success moves on to the confirmation that the following lines
    // read.
    EXPECT_EQ(attempt("2,000,000,000"), "");  // exactly the collateral may go
    EXPECT_EQ(text("amountValue"), "2 LRM");
    EXPECT_EQ(text("exactAmount"), "2 LRM (2,000,000,000 nlirma)");
    EXPECT_EQ(text("actionValue"), "Withdraw Collateral");
    EXPECT_EQ(test::shownText(find<QPushButton>("confirmButton")), "Confirm & Withdraw");
}

TEST_F(CollateralTest, MaxTakesTheSpendableBalanceInTheChosenUnit) {
    serveBalance("12345678900");  // 12.3456789 LRM
    fundAccount();
    start("/host/collateral/deposit");
    // The click is repeated inside the wait because the balance may not have arrived at the first
    // one. 12.3456789 is cut to 12.34; rounding to 12.35 would ask for more than the wallet holds.
    ASSERT_TRUE(test::waitUntil([&] {
        click("maxButton");
        return find<QLineEdit>("amountField")->text() == "12.34";
    }));
    click("continueButton");
    ASSERT_TRUE(app.reach("/host/collateral/confirm"));
    EXPECT_EQ(text("amountValue"), "12.34 LRM");
    EXPECT_EQ(text("exactAmount"), "12.34 LRM (12,340,000,000 nlirma)");
    click("confirmButton");
    ASSERT_TRUE(app.reach("/host/collateral/result"));
    const auto sent = test::broadcastTransactions(node);
    ASSERT_EQ(sent.size(), 1u);
    // 12.34 LRM, not the whole balance.
    EXPECT_NE(sent[0].find("12340000000"), std::string::npos);
    EXPECT_EQ(sent[0].find("12345678900"), std::string::npos);

    router->go("/host/collateral/deposit");
    click("unitChip_nlirma");
    click("maxButton");
    // In nlirma nothing is cut, so MAX gives the full balance. The node's answer is fixed, so the
    // deposit just sent does not lower it.
    EXPECT_EQ(find<QLineEdit>("amountField")->text(), "12,345,678,900");
    click("unitChip_LRM");
    EXPECT_EQ(find<QLineEdit>("amountField")->text(), "12.34");
    // 12.35 LRM is 12,350,000,000 nlirma, above the 12,345,678,900 available, although it differs
    // from MAX by only 0.01.
    EXPECT_EQ(attempt("12.35"), "Insufficient balance");
}

TEST_F(CollateralTest, SuccessfulDepositReloadsTheFigures) {
    serveCollateral("1000000000");
    serveBalance("100000000000");
    fundAccount();
    start("/host");
    // Entering from the host page puts "/host" under the overview, which the stack check at the
    // end relies on.
    tap(await("entry_collateral"));
    ASSERT_TRUE(test::waitUntil([&] { return text("collateralAmount") == "1 LRM"; }));
    click("depositButton");
    type("amountField", "1.5");
    click("continueButton");
    ASSERT_TRUE(app.reach("/host/collateral/confirm"));
    EXPECT_EQ(test::shownText(find<QPushButton>("confirmButton")), "Confirm & Deposit");

    // Set before confirming, so the reload caused by the deposit picks it up: 1 LRM held plus 1.5
    // deposited is 2.50.
    serveCollateral("2500000000");  // what the chain holds after the deposit
    const std::size_t loadsBefore = node.count("GET", collateralPath());
    click("confirmButton");
    ASSERT_TRUE(app.reach("/host/collateral/result"));
    // Confirmed once the look-up by its hash finds it in a block.
    EXPECT_TRUE(test::waitUntil([&] { return text("resultHeading") == "Deposit Successful!"; }))
        << text("resultHeading").toStdString();
    EXPECT_EQ(text("resultHash"), QString::fromStdString(lastIncludedHash()));
    EXPECT_FALSE(find("retryButton"));
    // The reload happens while the result is still open, before Done leads back to the overview.
    EXPECT_TRUE(
        test::waitUntil([&] { return node.count("GET", collateralPath()) == loadsBefore + 1; }));

    click("doneButton");
    ASSERT_TRUE(app.reach("/host/collateral"));
    // Done drops the amount, confirmation and result pages, so back from the overview cannot reach
    // a finished deposit.
    EXPECT_EQ(router->stackPaths(), (std::vector<std::string>{"/host", "/host/collateral"}));
    EXPECT_EQ(text("collateralAmount"), "2.50 LRM");
}

TEST_F(CollateralTest, FailedDepositRetriesWithTheAmountKept) {
    serveBalance("100000000000");
    fundAccount();
    refuseBroadcasts(5, "insufficient funds");
    start("/host/collateral");
    click("depositButton");
    click("unitChip_nlirma");
    type("amountField", "1,000");
    click("continueButton");
    ASSERT_TRUE(app.reach("/host/collateral/confirm"));
    // 1,000 nlirma is 0.000001 LRM; the confirmation shows LRM whichever unit was typed.
    EXPECT_EQ(text("amountValue"), "0.000001 LRM");
    const std::size_t loadsBefore = node.count("GET", collateralPath());
    click("confirmButton");
    ASSERT_TRUE(app.reach("/host/collateral/result"));
    EXPECT_EQ(text("resultHeading"), "Deposit Failed");
    EXPECT_EQ(text("resultError"), "insufficient funds");
    EXPECT_EQ(node.count("GET", collateralPath()), loadsBefore);  // no reload after a refusal

    click("retryButton");
    ASSERT_TRUE(app.reach("/host/collateral/deposit"));
    EXPECT_EQ(find<QLineEdit>("amountField")->text(), "1,000");
    // The unit must survive along with the text: "1,000" read as LRM would be a billion times
    // more.
    EXPECT_TRUE(find<QPushButton>("unitChip_nlirma")->isChecked());
}

// Switching wallets while the other wallet's figures load never shows, nor computes with, the
// first wallet's collateral: not on the overview, not for MAX, not for "Exceeds current
// collateral".
TEST_F(CollateralTest, AWalletSwitchDuringALoadNeverShowsTheOtherWalletsFigures) {
    const std::string second = AddressService::fromMnemonic(MnemonicService::generate());
    app.addWallet("1700000000001", "Second", second);
    const std::string prefix = "/chain-api/brevicore/inference/collateral/";
    // A request that never ends holds the second wallet in its loading state for the checks below.
    node.on("GET", prefix + "collateral/" + second, FakeResponse::hangForever());
    serveCollateral("5000000000");
    start("/host/collateral");
    // The first wallet's figure has to be on screen before the switch, or there would be nothing
    // stale to catch.
    ASSERT_TRUE(test::waitUntil([&] { return text("collateralAmount") == "5 LRM"; }));

    auto wallets = app.container().read(walletsProvider);
    wallets->setActive("1700000000001");
    test::waitFor();
    EXPECT_TRUE(find("collateralLoading"));
    auto* figure = findAny<QLabel>("collateralAmount");
    ASSERT_TRUE(figure);
    // The label may still exist while loading; it fails only if it is visible and still reads 5
    // LRM.
    EXPECT_FALSE(figure->isVisibleTo(page()) && figure->text() == "5 LRM");

    router->push(routes::collateralWithdraw);
    test::waitFor();
    EXPECT_EQ(text("currentCollateral"), "Current collateral: --");
    click("maxButton");
    EXPECT_EQ(find<QLineEdit>("amountField")->text(), "");
    // 1 LRM would pass against the first wallet's 5 LRM, so this refusal shows that the old limit
    // is not used.
    EXPECT_EQ(attempt("1"), "Current collateral not loaded yet");
    EXPECT_EQ(path(), "/host/collateral/withdraw");

    // Its figures fail to load: still not the first wallet's.
    node.on("GET", prefix + "collateral/" + second, FakeResponse::error(503));
    // The hanging request would never pick up the new answer, so the provider is made to ask
    // again.
    app.container().invalidate(collateralProvider(second));
    ASSERT_TRUE(test::waitUntil(
        [&] { return !app.container().read(collateralProvider(second))->state().isLoading; }));
    EXPECT_EQ(text("currentCollateral"), "Current collateral: --");
    EXPECT_EQ(attempt("1"), "Current collateral not loaded yet");
}

}  // namespace
}  // namespace lirma
