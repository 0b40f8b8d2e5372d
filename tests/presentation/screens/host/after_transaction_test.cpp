// What a user sees after each kind of transaction the chain accepts: the home card and the wallet
// screen show the new balance and the new history entry at once, without a manual refresh.
//
// The node's answers change while the screens keep what they loaded; only the transaction can
// make them ask again.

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

using test::ChainScript;
using test::FakeResponse;

struct AfterTxCase {
    const char* name;
    ChainScript::Search search;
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

    void serveVotingProposal() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        auto iso = [](const QDateTime& t) {
            return t.toUTC().toString(Qt::ISODateWithMs).toStdString();
        };
        node.on("GET", "/chain-api/cosmos/gov/v1/proposals/3",
                FakeResponse::json({{"proposal",
                                     {{"id", "3"},
                                      {"title", "Proposal 3"},
                                      {"status", "PROPOSAL_STATUS_VOTING_PERIOD"},
                                      {"voting_start_time", iso(now.addDays(-1))},
                                      {"voting_end_time", iso(now.addDays(2))}}}}));
    }
};

TEST_P(AfterTransactionTest, NewBalanceAndHistoryEntryAreShownAtOnce) {
    const AfterTxCase& c = GetParam();
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    const std::string grantee = AddressService::fromMnemonic(MnemonicService::generate());
    const std::string valoper = AddressService::toValoperAddress(address);
    app.chain().spendable[address] = "26500000000";
    node.on("GET", "/chain-api/cosmos/staking/v1beta1/validators/" + valoper,
            FakeResponse::json({{"validator", {{"jailed", true}}}}));
    serveVotingProposal();
    start("/home");
    ASSERT_TRUE(waitUntil([&] { return cardBalance() == "26.50 LRM"; }))
        << cardBalance().toStdString();
    router->push(routes::wallet, WalletArgs{walletId});
    ASSERT_TRUE(await("historyEmpty"));
    ASSERT_EQ(available(), lrm(Amount("26500000000")));

    // The chain applies the transaction: a new balance and one entry of its kind.
    acceptTransactions();
    app.chain().spendable[address] = "25000000000";
    const std::map<ChainScript::Search, test::SearchEntry> entries = {
        {ChainScript::Search::sent, ChainScript::bankSend(address, other, "1500000000")},
        {ChainScript::Search::collateralDeposit,
         ChainScript::collateral(true, address, "1500000000")},
        {ChainScript::Search::collateralWithdraw,
         ChainScript::collateral(false, address, "1500000000")},
        {ChainScript::Search::grant, ChainScript::grant(address, grantee)},
        {ChainScript::Search::unjail, ChainScript::unjail(valoper)},
        {ChainScript::Search::vote, ChainScript::vote(address, "3", "VOTE_OPTION_YES")},
    };
    app.chain().add(c.search, entries.at(c.search));

    std::function<bool()> finished;
    switch (c.search) {
        case ChainScript::Search::sent:
            router->push(routes::sendConfirm, ConfirmSendArgs{other, "1500000000"});
            click("confirmButton");
            finished = [&] { return path() == "/send/result"; };
            break;
        case ChainScript::Search::collateralDeposit:
        case ChainScript::Search::collateralWithdraw:
            router->push(routes::collateralConfirm,
                         CollateralConfirmArgs{"1500000000",
                                               c.search == ChainScript::Search::collateralDeposit});
            click("confirmButton");
            finished = [&] { return path() == "/host/collateral/result"; };
            break;
        case ChainScript::Search::grant:
            router->push(routes::grantConfirm, GrantConfirmArgs{grantee});
            click("confirmButton");
            finished = [&] { return path() == "/host/grant/result"; };
            break;
        case ChainScript::Search::unjail:
            router->push(routes::unjail);
            click("unjailButton");
            finished = [&] { return find("unjailResult") != nullptr; };
            break;
        default:
            router->push(routes::proposal, ProposalArgs{"3"});
            click("voteOption_yes");
            click("submitVoteButton");
            finished = [&] { return find("voteResult") != nullptr; };
            break;
    }
    ASSERT_TRUE(waitUntil(finished)) << path();
    EXPECT_TRUE(waitUntil([&] { return cardBalance() == "25 LRM"; }))
        << cardBalance().toStdString();
    EXPECT_TRUE(waitUntil([&] { return available() == lrm(Amount("25000000000")); }))
        << available().toStdString();
    EXPECT_TRUE(waitUntil([&] { return historyRows() == 1; })) << historyRows();
    // What the transaction changed besides: the jail state and the proposal's tally are asked
    // for again.
    if (c.search == ChainScript::Search::unjail) {
        EXPECT_TRUE(waitUntil([&] {
            return node.count("GET", "/chain-api/cosmos/staking/v1beta1/validators/" + valoper) >=
                   2;
        }));
    }
    if (c.search == ChainScript::Search::vote) {
        EXPECT_TRUE(waitUntil(
            [&] { return node.count("GET", "/chain-api/cosmos/gov/v1/proposals/3") >= 2; }));
    }
}

// While a transaction is signed and sent the screen cannot be left with back or Escape; when it
// goes anyway (the lock replaces the pages) the outcome still reaches the user as a notice.
TEST_F(AfterTransactionTest, LeavingDuringABroadcastKeepsTheOutcome) {
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    app.chain().spendable[address] = "26500000000";
    acceptTransactions(0);
    std::string sentHash;
    node.on("POST", "/chain-api/cosmos/tx/v1beta1/txs",
            [&sentHash](const test::RecordedRequest& r) {
                sentHash = test::txHashOf(r);
                FakeResponse slow = FakeResponse::json(
                    {{"tx_response", {{"code", 0}, {"txhash", sentHash}, {"raw_log", ""}}}});
                slow.delay = std::chrono::milliseconds(600);
                return slow;
            });
    start("/home");
    router->push(routes::sendConfirm, ConfirmSendArgs{other, "1500000000"});
    app.settle();
    click("confirmButton");
    ASSERT_TRUE(waitUntil([&] { return app.container().read(sendProvider)->state().inFlight(); }));

    auto* back = find<QAbstractButton>("backButton");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isEnabled());
    app.key(Qt::Key_Escape);
    page()->triggerBack();
    app.settle();
    EXPECT_EQ(path(), "/send/confirm");

    router->go(routes::home);  // what the lock does
    ASSERT_TRUE(waitUntil([&] { return !app.container().read(sendProvider)->state().inFlight(); }));
    app.settle(50);
    EXPECT_EQ(path(), "/home");  // no result screen pushed over the new page
    QLabel* notice = nullptr;
    for (auto* label : app.window().findChildren<QLabel*>("noticeLabel")) {
        if (label->isVisible()) notice = label;
    }
    ASSERT_TRUE(notice);
    ASSERT_FALSE(sentHash.empty());
    EXPECT_TRUE(notice->text().contains(QString::fromStdString(sentHash)))
        << notice->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, AfterTransactionTest,
    ::testing::Values(AfterTxCase{"send", ChainScript::Search::sent},
                      AfterTxCase{"deposit", ChainScript::Search::collateralDeposit},
                      AfterTxCase{"withdraw", ChainScript::Search::collateralWithdraw},
                      AfterTxCase{"grant", ChainScript::Search::grant},
                      AfterTxCase{"unjail", ChainScript::Search::unjail},
                      AfterTxCase{"vote", ChainScript::Search::vote}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lirma
