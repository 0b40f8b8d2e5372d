/*
 * Runs the chain queries against a fake node and pins down how each kind of answer is treated.
 * Searches merge two lists of transactions and come back empty when the node's answer is unusable.
 * Amount queries may read a 404 as zero but throw on a server error or a malformed body, while
 * proposal and validator queries turn such failures into an empty result. A test sets up the fake
 * node's answers first and then awaits the query through the shared client.
 */
#include "data/repositories/chain_queries.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/network/node_client.h"
#include "support/await_task.h"
#include "support/event_wait.h"
#include "support/fake_node.h"
#include "support/search_answers.h"

namespace lirma {
namespace {

using test::FakeResponse;
using test::SearchKind;

class ChainQueriesTest : public ::testing::Test {
protected:
    // Declared before client, whose initializer asks it for its URL; members are initialized in
    // the order of declaration.
    test::FakeNode node;
    std::shared_ptr<NodeClient> client = std::make_shared<NodeClient>(node.url(), true);
};

TEST_F(ChainQueriesTest, DoubleSearchKeepsTheFirstOfEachHashAndSortsByHeight) {
    Json sent = test::searchAnswer(SearchKind::sent, "lirma1me", 2, 10, "S");  // S0@10, S1@9
    Json received =
        test::searchAnswer(SearchKind::received, "lirma1me", 2, 20, "S");  // S0@20, S1@19
    // After this change S0 is the one hash found in both searches, at height 10 as sent and at
    // height 20 as received.
    received["tx_responses"][1]["txhash"] = "R1";
    // Answers by the kind of search found in the path, so the test does not depend on the order in
    // which the requests arrive.
    node.setDefault([&](const test::RecordedRequest& r) {
        auto kind = test::searchKindOf(r.path);
        if (kind == SearchKind::sent) return FakeResponse::json(sent);
        if (kind == SearchKind::received) return FakeResponse::json(received);
        // The list holds a string where a transaction object belongs. The grants search falls
        // through to the 500 below, and both have to end as empty lists.
        if (kind == SearchKind::vote)
            return FakeResponse::json({{"tx_responses", Json::array({"x"})}});
        return FakeResponse::error(500);
    });
    const auto bank = test::awaitTask(chain::search(client, chain::Search::bank, "lirma1me"));
    std::vector<std::string> order;
    for (const auto& item : bank)
        order.push_back(item.txhash() + "@" + std::to_string(item.height()));
    // S0 appears at 10, so the sent copy wins over the received one at 20. The rest follows by
    // falling height: 19, 10, 9. Sorting before removing repeats would have kept S0@20.
    EXPECT_EQ(order, (std::vector<std::string>{"R1@19", "S0@10", "S1@9"}));

    EXPECT_TRUE(test::awaitTask(chain::search(client, chain::Search::votes, "lirma1me")).empty());
    EXPECT_TRUE(test::awaitTask(chain::search(client, chain::Search::grants, "lirma1me")).empty());
}

TEST_F(ChainQueriesTest, AmountQueriesFollowTheirErrorConventions) {
    node.on(
        "GET", "/chain-api/cosmos/bank/v1beta1/spendable_balances/a",
        FakeResponse::json({{"balances", Json::array({{{"denom", "nlirma"}, {"amount", "12"}}})}}));
    // A successful answer without "balances" is an error for the caller, not a balance of zero.
    node.on("GET", "/chain-api/cosmos/bank/v1beta1/spendable_balances/bad",
            FakeResponse::json({{"pagination", nullptr}}));
    // For vesting, a 404 means that the account has none and gives 0, while the 500 for "b" has to
    // reach the caller. Otherwise a broken node would look like an empty account.
    node.on("GET", "/chain-api/brevicore/inference/streamvesting/total_vesting/a",
            FakeResponse::error(404));
    node.on("GET", "/chain-api/brevicore/inference/streamvesting/total_vesting/b",
            FakeResponse::error(500));
    node.on("GET", "/chain-api/brevicore/inference/collateral/collateral/a",
            FakeResponse::error(404));
    node.on("GET", "/chain-api/brevicore/inference/collateral/unbonding/a",
            FakeResponse::error(404));
    // The record exists but its amount is not a number, so this throws, although the 404 for "a"
    // reads as zero.
    node.on("GET", "/chain-api/brevicore/inference/collateral/collateral/b",
            FakeResponse::json({{"amount", {{"amount", "x"}}}}));

    EXPECT_EQ(test::awaitTask(chain::spendableBalance(client, "a")), 12);
    EXPECT_THROW(test::awaitTask(chain::spendableBalance(client, "bad")), LirmaException);
    EXPECT_EQ(test::awaitTask(chain::vesting(client, "a")), 0);
    EXPECT_THROW(test::awaitTask(chain::vesting(client, "b")), HttpException);
    EXPECT_EQ(test::awaitTask(chain::collateral(client, "a")), 0);
    EXPECT_TRUE(test::awaitTask(chain::unbonding(client, "a")).empty());
    EXPECT_THROW(test::awaitTask(chain::collateral(client, "b")), LirmaException);
}

TEST_F(ChainQueriesTest, ProposalAndValidatorQueriesGiveNothingOnFailure) {
    // The route includes the whole query string, so the proposals come back only if the client
    // asks for status 2 with exactly this paging.
    node.on("GET",
            "/chain-api/cosmos/gov/v1/"
            "proposals?proposal_status=2&pagination.limit=50&pagination.reverse=true",
            FakeResponse::json({{"proposals", Json::array({{{"id", "1"}}, 5})}}));
    node.on("GET", "/chain-api/cosmos/gov/v1/proposals/7",
            FakeResponse::json({{"proposal", {{"id", "7"}}}}));
    // A body that reports an error in place of a "validator" object, without an HTTP error status
    // being set up here. It has to count as no validator.
    node.on("GET", "/chain-api/cosmos/staking/v1beta1/validators/v1",
            FakeResponse::json({{"code", 5}, {"message", "not found"}}));
    node.on("GET", "/chain-api/cosmos/staking/v1beta1/validators/v2",
            FakeResponse::json({{"validator", {{"jailed", true}}}}));

    // The valid proposal "1" goes too: the list is given whole or not at all, so a caller cannot
    // take a partial list for a complete one.
    EXPECT_TRUE(test::awaitTask(chain::proposals(client, 2)).empty());  // one bad element
    EXPECT_TRUE(test::awaitTask(chain::proposals(client, 3)).empty());  // 404
    EXPECT_EQ(test::awaitTask(chain::proposal(client, "7"))->id, "7");
    EXPECT_FALSE(test::awaitTask(chain::proposal(client, "8")));
    EXPECT_FALSE(test::awaitTask(chain::validatorInfo(client, "v1")));
    // "jailed" is the one field sent, so a validator record with the others absent still has to
    // decode.
    EXPECT_TRUE(test::awaitTask(chain::validatorInfo(client, "v2"))->jailed);
}

}  // namespace
}  // namespace lirma
