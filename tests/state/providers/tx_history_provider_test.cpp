#include "state/providers/tx_history_provider.h"

#include <gtest/gtest.h>

#include "support/chain_fixture.h"
#include "support/event_wait.h"
#include "support/search_answers.h"

namespace lirma {
namespace {

using test::FakeResponse;
using test::RecordedRequest;
using test::SearchKind;

const std::string kMe = "lirma1me";

class HistoryTest : public test::ChainFixture {
protected:
    // Serves every search from `answers` (an empty answer for kinds not given), and other
    // paths with 404.
    void serve(std::map<SearchKind, Json> answers) {
        node.setDefault([answers = std::move(answers)](const RecordedRequest& r) {
            auto kind = test::searchKindOf(r.path);
            if (!kind) return FakeResponse::error(404);
            auto it = answers.find(*kind);
            if (it == answers.end())
                return FakeResponse::json(
                    {{"txs", Json::array()}, {"tx_responses", Json::array()}});
            return FakeResponse::json(it->second);
        });
    }

    std::shared_ptr<TxHistoryNotifier> history(ProviderContainer& c) {
        return c.read(txHistoryProvider(kMe));
    }
};

TEST_F(HistoryTest, MergesTheNineRequestsIntoOneListByHeight) {
    std::map<SearchKind, Json> answers;
    int top = 100000;
    for (auto kind : {SearchKind::sent, SearchKind::received, SearchKind::vesting,
                      SearchKind::deposit, SearchKind::withdraw, SearchKind::grant,
                      SearchKind::unjail, SearchKind::vote, SearchKind::contract}) {
        // Interleaved heights, so the order can only come from sorting.
        answers[kind] =
            test::searchAnswer(kind, kMe, 50, top--, "K" + std::to_string(int(kind)) + "-");
    }
    serve(answers);
    auto& c = chain();
    std::vector<std::string> forms;
    Subscription sub = c.listen(txHistoryProvider(kMe), [&](const auto& v) {
        forms.push_back(v.isLoading() ? "loading" : v.hasValue() ? "data" : "error");
    });
    auto holder = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return holder->state().hasValue(); }));
    EXPECT_EQ(forms, (std::vector<std::string>{"loading", "data"}));
    EXPECT_EQ(node.requests().size(), 9u);

    const auto& items = holder->state().value();
    ASSERT_EQ(items.size(), 450u);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                               [](const auto& a, const auto& b) { return a.height > b.height; }));
    std::map<TxType, int> kinds;
    for (const auto& item : items) ++kinds[item.type];
    EXPECT_EQ(kinds[TxType::send], 50);
    EXPECT_EQ(kinds[TxType::receive], 50);
    EXPECT_EQ(kinds[TxType::vestingReward], 50);
    EXPECT_EQ(kinds[TxType::collateralDeposit], 50);
    EXPECT_EQ(kinds[TxType::collateralWithdraw], 50);
    EXPECT_EQ(kinds[TxType::contractWithdraw] + kinds[TxType::contractDeposit], 50);
    // The unjail entries show their validator although the chain names the member differently.
    for (const auto& item : items) {
        if (item.type == TxType::unjail) EXPECT_EQ(item.from.rfind("lirmavaloper1", 0), 0u);
    }
}

TEST_F(HistoryTest, SelfTransferIsOneReceiptAndFailedSearchesContributeNothing) {
    Json self = test::searchAnswer(SearchKind::sent, kMe, 1, 500, "SELF");
    self["txs"][0]["body"]["messages"][0]["to_address"] = kMe;
    self["tx_responses"][0]["tx"]["body"]["messages"][0]["to_address"] = kMe;
    node.setDefault([self](const RecordedRequest& r) {
        auto kind = test::searchKindOf(r.path);
        if (kind == SearchKind::sent || kind == SearchKind::received)
            return FakeResponse::json(self);
        if (kind == SearchKind::vote) return FakeResponse::raw("not json", 200);
        if (kind == SearchKind::grant)
            return FakeResponse::json({{"tx_responses", Json::array({1})}});
        return FakeResponse::error(500);
    });
    auto& c = chain();
    auto holder = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading(); }));
    ASSERT_TRUE(holder->state().hasValue());
    const auto& items = holder->state().value();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, TxType::receive);
    EXPECT_EQ(items[0].txhash, "SELF0");
}

TEST_F(HistoryTest, AllSearchesFailingIsAnEmptyList) {
    node.setDefault(FakeResponse::error(503));
    auto& c = chain();
    auto holder = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading(); }));
    EXPECT_TRUE(holder->state().value().empty());
}

TEST_F(HistoryTest, NoNodeGivesAnEmptyListWithoutLoading) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    std::vector<bool> loading;
    Subscription sub =
        c.listen(txHistoryProvider(kMe), [&](const auto& v) { loading.push_back(v.isLoading()); });
    EXPECT_EQ(loading, (std::vector<bool>{false}));
    EXPECT_TRUE(history(c)->state().value().empty());
}

TEST_F(HistoryTest, InvalidatingTheMemberRefreshesAgain) {
    serve({{SearchKind::vote, test::searchAnswer(SearchKind::vote, kMe, 2, 10, "V")}});
    auto& c = chain();
    auto first = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return first->state().hasValue(); }));
    serve({{SearchKind::vote, test::searchAnswer(SearchKind::vote, kMe, 3, 10, "V")}});
    c.invalidate(txHistoryProvider(kMe));
    auto second = history(c);
    EXPECT_NE(first.get(), second.get());
    ASSERT_TRUE(test::waitUntil([&] { return second->state().hasValue(); }));
    EXPECT_EQ(second->state().value().size(), 3u);
    EXPECT_EQ(node.requests().size(), 18u);
}

}  // namespace
}  // namespace lirma
