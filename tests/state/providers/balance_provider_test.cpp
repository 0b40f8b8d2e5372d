/*
 * Checks how balances are fetched, kept and refreshed at three levels: BalanceRepository against a
 * scripted node, the balance providers inside a container, and BalanceNotifier alone with a fake
 * fetch. Replies are scripted before a provider is first read, because that read can already start
 * a fetch. The tests then compare what a holder publishes with the number of requests the node
 * recorded, so a timer that stops too late or a fetch that never starts shows up in the counts.
 */
#include "state/providers/balance_provider.h"

#include <gtest/gtest.h>

#include "core/crypto/mnemonic_service.h"
#include "data/repositories/balance_repository.h"
#include "state/first_frame_gate.h"
#include "support/event_wait.h"
#include "support/node_fixture.h"

namespace lirma {
namespace {

using test::FakeNode;
using test::FakeResponse;

std::string spendablePath(const std::string& address) {
    return "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + address;
}
std::string vestingPath(const std::string& address) {
    return "/chain-api/brevicore/inference/streamvesting/total_vesting/" + address;
}

// The wanted denom comes second, behind a different one, so code that simply took the first entry
// would read 5 instead of `nlirma`.
Json balances(const std::string& nlirma) {
    return {{"balances", Json::array({{{"denom", "uother"}, {"amount", "5"}},
                                      {{"denom", "nlirma"}, {"amount", nlirma}}})},
            {"pagination", {{"next_key", nullptr}, {"total", "2"}}}};
}

class BalanceTest : public test::NodeFixture {};

TEST_F(BalanceTest, ReadsSpendableAndVestingWith404AsNoVesting) {
    node.on("GET", spendablePath("lirma1a"), FakeResponse::json(balances("1000000000")));
    node.on("GET", vestingPath("lirma1a"), FakeResponse::error(404, "not found", 5));
    // An account with no entry for the denom counts as zero spendable, not as a failed fetch, so
    // the total below is 0 + 7 = 7.
    node.on("GET", spendablePath("lirma1b"), FakeResponse::json({{"balances", Json::array()}}));
    node.on("GET", vestingPath("lirma1b"),
            FakeResponse::json(
                {{"total_amount", Json::array({{{"denom", "nlirma"}, {"amount", "7"}}})}}));
    BalanceRepository repository(manager);

    const BalanceModel a = test::awaitTask(repository.getBalance("lirma1a"));
    EXPECT_EQ(a.spendable, 1000000000);
    EXPECT_EQ(a.vesting, 0);
    EXPECT_EQ(a.total(), 1000000000);
    const BalanceModel b = test::awaitTask(repository.getBalance("lirma1b"));
    EXPECT_EQ(b.spendable, 0);
    EXPECT_EQ(b.total(), 7);
}

TEST_F(BalanceTest, KeepsTheLastGoodBalanceAndFailsOverAfterThreeFailures) {
    FakeNode spare;
    spare.on("GET", "/chain-rpc/status", FakeResponse::json({{"result", Json::object()}}));
    manager->init({NodeModel(node.url(), "main", true), NodeModel(spare.url(), "spare", true)});
    // One good answer, then failures: the test relies on the 500 also answering the requests after
    // the second one.
    node.onSequence("GET", spendablePath("lirma1a"),
                    {FakeResponse::json(balances("5")), FakeResponse::error(500, "down")});
    node.on("GET", vestingPath("lirma1a"), FakeResponse::error(404));
    BalanceRepository repository(manager);

    EXPECT_EQ(test::awaitTask(repository.getBalance("lirma1a")).spendable, 5);
    // These are failures one and two. The caller still gets the kept 5 and the first node stays
    // active; only the third failure, after the loop, moves to the spare.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(test::awaitTask(repository.getBalance("lirma1a")).spendable, 5);
        EXPECT_EQ(manager->activeNode()->url(), node.url());
    }
    EXPECT_EQ(test::awaitTask(repository.getBalance("lirma1a")).spendable, 5);
    EXPECT_EQ(manager->activeNode()->url(), spare.url());  // third failure in a row
    // An address never fetched falls back to zero.
    EXPECT_EQ(test::awaitTask(repository.getBalance("lirma1never")), BalanceModel::zero());
}

TEST_F(BalanceTest, WithoutANodeTheLastGoodBalanceIsAnsweredAndNothingIsReported) {
    BalanceRepository repository(emptyManager());
    EXPECT_EQ(test::awaitTask(repository.getBalance("lirma1a")), BalanceModel::zero());
}

TEST_F(BalanceTest, FollowsTheActiveWalletAndStopsTheOldTimer) {
    // A 40 ms period lets several refreshes happen within the test.
    auto& c = onNode({balanceRefreshPeriodProvider.overrideWithValue(
        std::make_shared<std::chrono::milliseconds>(40))});
    test::awaitTask(wallets->createWallet(WalletModel("1", "A", "lirma1a")));
    test::awaitTask(wallets->createWallet(WalletModel("2", "B", "lirma1b")));
    for (const char* a : {"lirma1a", "lirma1b"}) {
        // Index 6 is the letter after "lirma1", so wallet A is given 11 and wallet B 22.
        node.on("GET", spendablePath(a), FakeResponse::json(balances(a[6] == 'a' ? "11" : "22")));
        node.on("GET", vestingPath(a), FakeResponse::error(404));
    }
    // The wallets were written straight to the repository, so the provider has to load them before
    // there is an active address to follow.
    c.read(walletsProvider)->load();

    std::vector<std::string> seen;
    Subscription sub = c.listen(balanceProvider, [&](const AsyncValue<BalanceModel>& v) {
        seen.push_back(v.isLoading() ? "loading" : v.value().spendable.str());
    });
    auto first = c.read(balanceProvider);
    EXPECT_EQ(first->address(), "lirma1a");
    // One fetch would leave the count at 1; reaching 3 takes the repeating timer.
    ASSERT_TRUE(test::waitUntil([&] { return node.count("GET", spendablePath("lirma1a")) >= 3; }));
    EXPECT_EQ(seen.front(), "loading");
    EXPECT_EQ(seen.back(), "11");

    c.read(walletsProvider)->setActive("2");
    // `first` still owns the old holder, which is why it can be asked here whether it was
    // unmounted and its timer stopped.
    EXPECT_FALSE(first->mounted());
    EXPECT_FALSE(first->timerActive());
    EXPECT_EQ(c.read(balanceProvider)->address(), "lirma1b");
    ASSERT_TRUE(test::waitUntil([&] { return !seen.empty() && seen.back() == "22"; }));
    // The wait of 150 ms covers more than three periods of 40 ms, so an old timer still running
    // would raise this count.
    const auto oldCount = node.count("GET", spendablePath("lirma1a"));
    test::waitFor(150);
    EXPECT_EQ(node.count("GET", spendablePath("lirma1a")), oldCount);
    EXPECT_GE(node.count("GET", spendablePath("lirma1b")), 2u);
}

// The home cards refresh on the same period as the active wallet's balance.
TEST_F(BalanceTest, HomeBalancesRefreshOnThePeriod) {
    auto& c = onNode({balanceRefreshPeriodProvider.overrideWithValue(
        std::make_shared<std::chrono::milliseconds>(40))});
    node.on("GET", spendablePath("lirma1a"), FakeResponse::json(balances("11")));
    node.on("GET", vestingPath("lirma1a"), FakeResponse::error(404));
    // This provider is handed its address, so no wallet has to be stored or active.
    auto member = c.read(walletBalanceProvider("lirma1a"));
    ASSERT_TRUE(test::waitUntil([&] { return node.count("GET", spendablePath("lirma1a")) >= 3; }));
    EXPECT_EQ(member->state().value().spendable, 11);
}

TEST_F(BalanceTest, NoActiveWalletStaysLoadingAndAsksNothing) {
    auto& c = onNode();
    c.read(walletsProvider)->load();
    auto holder = c.read(balanceProvider);
    // A request that must not happen cannot be waited for, so it gets 50 ms in which to show
    // itself.
    test::waitFor(50);
    EXPECT_TRUE(holder->state().isLoading());
    EXPECT_FALSE(holder->timerActive());
    EXPECT_TRUE(node.requests().empty());
}

// A home balance that failed is a failure (shown as "--"), never a zero; it is fetched again
// when invalidated and when another node becomes active.
TEST_F(BalanceTest, HomeBalancesFailVisiblyAndFetchAgain) {
    auto& c = onNode();
    // Each fetch uses up one answer: the first read fails, the read after invalidating gives 3 + 4
    // = 7, the explicit refresh fails and leaves 7, and the return to this node gives 5 + 4 = 9.
    node.onSequence("GET", spendablePath("lirma1a"),
                    {FakeResponse::error(500), FakeResponse::json(balances("3")),
                     FakeResponse::error(500), FakeResponse::json(balances("5"))});
    node.on("GET", vestingPath("lirma1a"),
            FakeResponse::json(
                {{"total_amount", Json::array({{{"denom", "nlirma"}, {"amount", "4"}}})}}));
    auto member = c.read(walletBalanceProvider("lirma1a"));
    ASSERT_TRUE(test::waitUntil([&] { return !member->state().isLoading(); }));
    EXPECT_TRUE(member->state().hasError());

    c.invalidate(walletBalanceProvider("lirma1a"));
    auto again = c.read(walletBalanceProvider("lirma1a"));
    ASSERT_TRUE(test::waitUntil([&] { return again->state().hasValue(); }));
    EXPECT_EQ(again->state().value().total(), 7);

    // A refresh that fails keeps the balance it had.
    test::awaitTask(again->refresh());
    EXPECT_EQ(again->state().value().total(), 7);

    // Another node taking over asks again.
    const auto before = node.count("GET", spendablePath("lirma1a"));
    manager->addNode(NodeModel("http://127.0.0.9:1", "other", true));
    manager->setActive(1);
    auto afterSwitch = c.read(walletBalanceProvider("lirma1a"));
    // `again` keeps the old holder alive, so a new one cannot reuse its address and the pointer
    // comparison is reliable.
    EXPECT_NE(afterSwitch.get(), again.get());
    manager->setActive(0);
    auto back = c.read(walletBalanceProvider("lirma1a"));
    ASSERT_TRUE(test::waitUntil([&] { return back->state().hasValue(); }));
    EXPECT_EQ(back->state().value().total(), 9);
    EXPECT_GT(node.count("GET", spendablePath("lirma1a")), before);
}

// A holder made while the first screen is built asks after that screen's first frame; one made
// later asks at once, and one gone before the frame never asks.
TEST(BalanceHolder, AsksForItsFirstBalanceOnceTheFirstFrameIsOnScreen) {
    std::vector<std::string> asked;
    // The coroutine never suspends, so a fetch is complete when the call returns, and the checks
    // below need no waiting.
    const BalanceNotifier::Fetch fetch =
        [&asked](std::string address) -> QCoro::Task<BalanceModel> {
        asked.push_back(address);
        co_return BalanceModel::zero();
    };
    // The gate is static and therefore shared with other tests in the process. The checks before
    // open() are EXPECTs, which do not leave the test early, so the gate is opened again even when
    // one fails.
    FirstFrameGate::close();
    BalanceNotifier waiting(fetch, "lirma1a");
    // Destroyed while the gate is closed: opening it must not call back into this holder.
    auto gone = std::make_unique<BalanceNotifier>(fetch, "lirma1gone");
    gone.reset();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(waiting.state().isLoading());
    FirstFrameGate::open();
    EXPECT_EQ(asked, std::vector<std::string>{"lirma1a"});
    EXPECT_TRUE(waiting.state().hasValue());
    BalanceNotifier later(fetch, "lirma1b");
    EXPECT_EQ(asked, (std::vector<std::string>{"lirma1a", "lirma1b"}));
}

}  // namespace
}  // namespace lirma
