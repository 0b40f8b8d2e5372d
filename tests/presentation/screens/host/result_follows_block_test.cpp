// Every kind's result screen on a chain whose blocks come when the test says: it shows the
// transaction as sent and waiting, with its hash and without Retry, until the block that
// includes it, and then "Confirmed in block N".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host_fixture.h"
#include "support/simulated_chain.h"

namespace lirma {
namespace {

// One row of the parameterised test: how to send a transaction of this kind and which texts its
// result must show. The texts are compared whole, so a change of wording on a screen has to be
// made here too.
struct Kind {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    // Brings the chain into shape for it, opens its screen and confirms.
    std::function<void(test::HostFixture&)> run;
    const char* resultPath;  // "" when the result shows on the screen itself
    // Object name of the heading label: "resultTitle" for a send, "resultHeading" for the other
    // kinds.
    const char* headingName;
    const char* pending;
    const char* confirmed;
};

// Joins the host fixture with a Kind as parameter. The alias below is for the home card test,
// which runs on the plain fixture and takes no parameter.
class ResultFollowsBlockTest : public test::HostFixture,
                               public ::testing::WithParamInterface<Kind> {};
using ResultFollowsBlockHome = test::HostFixture;

TEST_P(ResultFollowsBlockTest, PendingUntilItsBlockThenConfirmed) {
    const Kind& kind = GetParam();
    // Set before the app starts, so the broadcast transaction stays out of any block until
    // produceBlock() is called.
    app.chain().instantBlocks = false;
    // 50 LRM, well above the 1 LRM that the amounts in the rows come to.
    app.chain().addAccount(address, 50'000'000'000);
    start("/host");
    kind.run(*this);
    // An empty path skips this check: vote and unjail show their result on the screen that sent
    // them.
    if (*kind.resultPath) ASSERT_TRUE(app.reach(kind.resultPath));
    ASSERT_TRUE(test::waitUntil([&] { return find<QLabel>(kind.headingName) != nullptr; }));
    EXPECT_EQ(text(kind.headingName), kind.pending);
    EXPECT_FALSE(find("retryButton")) << "it may still arrive";
    EXPECT_FALSE(find("resultStatus"));
    test::waitFor(300);  // the look-ups find nothing yet
    // Look-ups that find nothing must not be taken for a failure, so the heading is read again
    // after the pause.
    EXPECT_EQ(text(kind.headingName), kind.pending);

    app.chain().produceBlock();
    ASSERT_TRUE(test::waitUntil([&] { return text(kind.headingName) == kind.confirmed; }))
        << text(kind.headingName).toStdString();
    // Only one block was produced since the send, so the chain's height is the number of the block
    // that holds the transaction.
    EXPECT_EQ(text("resultStatus"), QString("Confirmed in block %1").arg(app.chain().height()));
    EXPECT_FALSE(find("retryButton"));
    // back() on an empty vector is undefined, hence the fatal check first.
    ASSERT_FALSE(app.chain().transactions().empty());
    EXPECT_EQ(app.chain().transactions().back().code, 0)
        << app.chain().transactions().back().rawLog;
}

const std::string kGrantee = "lirma1mjwmuc44zxm95s2843spud3y6l6akghamf84zx";

// The home screen's card shows what a pending transfer is taking beside the chain's balance,
// until the block includes it and the balance itself has moved.
TEST_F(ResultFollowsBlockHome, TheWalletCardShowsAPendingTransferUntilItsBlock) {
    app.chain().instantBlocks = false;
    app.chain().addAccount(address, 50'000'000'000);
    start("/home");
    const QString card = "walletCard_" + QString::fromStdString(walletId);
    // Searches only this wallet's card and gives an empty string when the label is absent. The
    // waits can therefore poll early, and a pending line that was removed counts as empty.
    const auto cardText = [&](const char* name) {
        auto* label = app.findIn<QLabel>(app.find(card), name);
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(test::waitUntil([&] { return cardText("walletBalance") == "50 LRM"; }));
    // Sent through the provider and not through the send screens, so the home screen stays in
    // front and has to follow the state by itself.
    auto sender = app.container().read(sendProvider);
    test::awaitTask(sender->run(sendAction(walletId, address, kGrantee, "2500000000")));
    // The task ends while the transaction still waits for its block: 2,500,000,000 nlirma, shown
    // as 2.50 LRM pending.
    ASSERT_EQ(sender->state().phase, TxPhase::pending);
    ASSERT_TRUE(test::waitUntil([&] { return cardText("walletPending") == "-2.50 LRM pending"; }))
        << cardText("walletPending").toStdString();
    EXPECT_EQ(cardText("walletBalance"), "50 LRM") << "the chain's figure until the block";
    app.chain().produceBlock();
    // Both must hold in the same poll: the balance is 50 - 2.50 = 47.50 and the pending line is
    // gone, so the transfer is not shown twice.
    ASSERT_TRUE(test::waitUntil([&] {
        return cardText("walletBalance") == "47.50 LRM" && cardText("walletPending").isEmpty();
    })) << cardText("walletBalance").toStdString();
}

// Each row puts what its screen needs on the chain before opening it. The last argument names the
// tests after their rows, so the first one ends in "/send".
INSTANTIATE_TEST_SUITE_P(
    EachKind, ResultFollowsBlockTest,
    ::testing::Values(
        Kind{"send",
             [](test::HostFixture& f) {
                 f.router->push(routes::sendConfirm, ConfirmSendArgs{kGrantee, "1000000000"});
                 f.click("confirmButton");
             },
             "/send/result", "resultTitle", "Sent — waiting for the network to confirm",
             "Transaction Sent!"},
        Kind{"vote",
             [](test::HostFixture& f) {
                 // The id must match the "7" passed to the screen below.
                 f.app.chain().addProposal(
                     {.id = 7, .title = "Shorter epochs", .proposer = kGrantee});
                 f.router->push(routes::proposal, ProposalArgs{"7"});
                 f.click("voteOption_yes");
                 f.click("submitVoteButton");
             },
             "", "resultHeading", "Vote sent — waiting for the network to confirm",
             "Vote Submitted"},
        Kind{"grant",
             [](test::HostFixture& f) {
                 f.router->push(routes::grantConfirm, GrantConfirmArgs{kGrantee});
                 f.click("confirmButton");
             },
             "/host/grant/result", "resultHeading",
             "Grant sent — waiting for the network to confirm", "Permissions Granted!"},
        Kind{"unjail",
             [](test::HostFixture& f) {
                 // Registered under the operator form of the wallet's own address, so the screen
                 // finds a validator that belongs to this account.
                 f.app.chain().addValidator(AddressService::toValoperAddress(f.address), true);
                 f.router->push(routes::unjail);
                 f.click("unjailButton");
             },
             "", "resultHeading", "Unjail sent — waiting for the network to confirm",
             "Unjail Successful"},
        Kind{"deposit",
             [](test::HostFixture& f) {
                 // Deposit and withdrawal share one confirmation screen; the flag in the arguments
                 // chooses between them.
                 f.router->push(routes::collateralConfirm,
                                CollateralConfirmArgs{"1000000000", true});
                 f.click("confirmButton");
             },
             "/host/collateral/result", "resultHeading",
             "Deposit sent — waiting for the network to confirm", "Deposit Successful!"},
        Kind{"withdraw",
             [](test::HostFixture& f) {
                 // Written straight into the account, so that 5 LRM of collateral is there for the
                 // 1 LRM withdrawal to draw on.
                 f.app.chain().account(f.address).collateral = Amount(5'000'000'000);
                 f.router->push(routes::collateralConfirm,
                                CollateralConfirmArgs{"1000000000", false});
                 f.click("confirmButton");
             },
             "/host/collateral/result", "resultHeading",
             "Withdrawal sent — waiting for the network to confirm", "Withdrawal Successful!"}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lirma
