// What a user sees after each kind of transaction the chain accepts: the home card and the wallet
// screen show the new balance and the new history entry at once, without a manual refresh.
//
// The chain model checks and applies each transaction. Beforehand its state also changes
// behind the screens' back (a payment they have not seen), so that every kind, also one that
// costs nothing, leaves a balance the screens can only show by asking again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>
#include <QStackedWidget>

#include <functional>
#include <map>
#include <string>

#include "host_fixture.h"
#include "presentation/screens/home/home_screen.h"
#include "presentation/screens/home/tx_history_list.h"
#include "presentation/screens/home/wallet_detail_screen.h"
#include "presentation/widgets/amount_display.h"

namespace lirma {
namespace {

using test::FakeResponse;

enum class TxKind { send, deposit, withdraw, grant, unjail, vote };

struct AfterTxCase {
    const char* name;
    TxKind kind;
};

class AfterTransactionTest : public test::HostFixture,
                             public ::testing::WithParamInterface<AfterTxCase> {
protected:
    template <typename T>
    T* pageOf() {
        for (T* page : router->view()->findChildren<T*>()) return page;
        return nullptr;
    }
    QString cardBalance() {
        auto* home = pageOf<HomeScreen>();
        auto* label = home ? home->findChild<QLabel*>("walletBalance") : nullptr;
        return label && label->isVisibleTo(home) ? label->text() : QString();
    }
    QString available() {
        auto* detail = pageOf<WalletDetailScreen>();
        auto* label = detail ? detail->findChild<QLabel*>("balanceAvailable") : nullptr;
        return label ? label->text() : QString();
    }
    int historyRows() {
        auto* detail = pageOf<WalletDetailScreen>();
        if (!detail || !detail->historyList()) return 0;
        return detail->historyList()->historyModel()->rowCount();
    }
    static QString lrm(const Amount& amount) { return AmountDisplay(amount, true).text(); }

    void addVotingProposal() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        auto iso = [](const QDateTime& t) {
            return t.toUTC().toString(Qt::ISODateWithMs).toStdString();
        };
        test::SimProposal proposal;
        proposal.id = 3;
        proposal.title = "Proposal 3";
        proposal.votingStartTime = iso(now.addDays(-1));
        proposal.votingEndTime = iso(now.addDays(2));
        app.chain().addProposal(proposal);
    }
};

TEST_P(AfterTransactionTest, NewBalanceAndHistoryEntryAreShownAtOnce) {
    const AfterTxCase& c = GetParam();
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    const std::string grantee = AddressService::fromMnemonic(MnemonicService::generate());
    const std::string valoper = AddressService::toValoperAddress(address);
    app.setBalance(address, Amount("26500000000"));
    app.chain().account(address).collateral = Amount("10000000000");
    app.chain().addValidator(valoper, true);
    addVotingProposal();
    start("/home");
    ASSERT_TRUE(test::waitUntil([&] { return cardBalance() == "26.50 LRM"; }))
        << cardBalance().toStdString();
    router->push(routes::wallet, WalletArgs{walletId});
    ASSERT_TRUE(await("historyEmpty"));
    // The history and the balance are two requests: either may be answered first.
    ASSERT_TRUE(test::waitUntil([&] { return available() == lrm(Amount("26500000000")); }))
        << available().toStdString();

    // A payment the screens have not seen: only the transaction makes them ask again.
    app.chain().account(address).balance += Amount("1000000000");

    std::function<bool()> finished;
    switch (c.kind) {
        case TxKind::send:
            router->push(routes::sendConfirm, ConfirmSendArgs{other, "1500000000"});
            click("confirmButton");
            finished = [&] { return path() == "/send/result"; };
            break;
        case TxKind::deposit:
        case TxKind::withdraw:
            router->push(routes::collateralConfirm,
                         CollateralConfirmArgs{"1500000000", c.kind == TxKind::deposit});
            click("confirmButton");
            finished = [&] { return path() == "/host/collateral/result"; };
            break;
        case TxKind::grant:
            router->push(routes::grantConfirm, GrantConfirmArgs{grantee});
            click("confirmButton");
            finished = [&] { return path() == "/host/grant/result"; };
            break;
        case TxKind::unjail:
            router->push(routes::unjail);
            click("unjailButton");
            finished = [&] { return find("unjailResult") != nullptr; };
            break;
        case TxKind::vote:
            router->push(routes::proposal, ProposalArgs{"3"});
            click("voteOption_yes");
            click("submitVoteButton");
            finished = [&] { return find("voteResult") != nullptr; };
            break;
    }
    ASSERT_TRUE(test::waitUntil(finished)) << path();
    ASSERT_EQ(app.chain().transactions().size(), 1u);
    EXPECT_EQ(app.chain().transactions()[0].code, 0) << app.chain().transactions()[0].rawLog;
    const Amount now = app.chain().account(address).balance;
    EXPECT_NE(now, Amount("26500000000"));
    EXPECT_TRUE(test::waitUntil([&] { return cardBalance() == lrm(now); }))
        << cardBalance().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return available() == lrm(now); }))
        << available().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return historyRows() == 1; })) << historyRows();
    // What the transaction changed besides: the jail state and the proposal's tally are asked
    // for again.
    if (c.kind == TxKind::unjail) {
        EXPECT_FALSE(app.chain().isJailed(valoper));
        EXPECT_TRUE(test::waitUntil([&] {
            return node.count("GET", "/chain-api/cosmos/staking/v1beta1/validators/" + valoper) >=
                   2;
        }));
    }
    if (c.kind == TxKind::vote) {
        EXPECT_EQ(app.chain().proposal(3).votes.count(address), 1u);
        EXPECT_TRUE(test::waitUntil(
            [&] { return node.count("GET", "/chain-api/cosmos/gov/v1/proposals/3") >= 2; }));
    }
}

// While a transaction is signed and sent the screen cannot be left with back or Escape; when it
// goes anyway (the lock replaces the pages) the outcome still reaches the user as a notice.
TEST_F(AfterTransactionTest, LeavingDuringABroadcastKeepsTheOutcome) {
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    app.setBalance(address, Amount("26500000000"));
    app.chain().setFault("POST", "/chain-api/cosmos/tx/v1beta1/txs", [](FakeResponse accepted) {
        return accepted.after(std::chrono::milliseconds(600));
    });
    start("/home");
    router->push(routes::sendConfirm, ConfirmSendArgs{other, "1500000000"});
    test::waitFor();
    click("confirmButton");
    ASSERT_TRUE(
        test::waitUntil([&] { return app.container().read(sendProvider)->state().inFlight(); }));

    auto* back = find<QAbstractButton>("backButton");
    ASSERT_TRUE(back);
    // Blocked from the start, before the control looks disabled.
    back->click();
    app.key(Qt::Key_Escape);
    page()->triggerBack();
    test::waitFor();
    EXPECT_EQ(path(), "/send/confirm");
    EXPECT_TRUE(test::waitUntil([&] { return !back->isEnabled(); }));

    router->go(routes::home);  // what the lock does
    ASSERT_TRUE(
        test::waitUntil([&] { return !app.container().read(sendProvider)->state().inFlight(); }));
    test::waitFor(50);
    EXPECT_EQ(path(), "/home");  // no result screen pushed over the new page
    QLabel* notice = nullptr;
    for (auto* label : app.window().findChildren<QLabel*>("noticeLabel")) {
        if (label->isVisible()) notice = label;
    }
    ASSERT_TRUE(notice);
    ASSERT_EQ(app.chain().transactions().size(), 1u);
    const std::string sentHash = app.chain().transactions()[0].hash;
    EXPECT_TRUE(notice->text().contains(QString::fromStdString(sentHash)))
        << notice->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachKind, AfterTransactionTest,
                         ::testing::Values(AfterTxCase{"send", TxKind::send},
                                           AfterTxCase{"deposit", TxKind::deposit},
                                           AfterTxCase{"withdraw", TxKind::withdraw},
                                           AfterTxCase{"grant", TxKind::grant},
                                           AfterTxCase{"unjail", TxKind::unjail},
                                           AfterTxCase{"vote", TxKind::vote}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lirma
