/*
 * Runs the providers for sending, governance, collateral, grants, jail checks and unjailing
 * against a fake chain node. A test scripts the node's answers by path, reads a provider from the
 * container, waits for its action and then checks the resulting state and often the requests that
 * reached the node. Signing uses the phrase stored under "w1", while "missing" names a wallet
 * without one. Scripting a path again replaces its earlier answer, so one test can step through
 * several outcomes. The cases without a node override the node manager with an empty one.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "state/chain_fixture.h"
#include "state/event_wait.h"
#include "state/providers/collateral_provider.h"
#include "state/providers/governance_provider.h"
#include "state/providers/grant_provider.h"
#include "state/providers/send_provider.h"
#include "state/providers/unjail_provider.h"

namespace lirma {
namespace {

using test::FakeResponse;

// A status number goes between these two parts. The query belongs to the scripted path, which is
// how the node tells the lists for statuses 2, 3 and 4 apart.
const std::string kProposals = "/chain-api/cosmos/gov/v1/proposals?proposal_status=";
const std::string kProposalTail = "&pagination.limit=50&pagination.reverse=true";

// The extra fields are written after the defaults, so an entry such as "status" replaces the
// passed status, and new fields are simply added.
Json proposal(const std::string& id, Json extra = Json::object()) {
    Json p = {{"id", id}, {"title", "P" + id}, {"status", "PROPOSAL_STATUS_PASSED"}};
    for (auto& [k, v] : extra.items()) p[k] = v;
    return p;
}

class ActionTest : public test::ChainFixture {
protected:
    // The base set-up runs first because the phrase is saved through the fixture's storage. The
    // address is derived from that same phrase, so the sender and the signing key belong together.
    void SetUp() override {
        ChainFixture::SetUp();
        phrase = MnemonicService::generate();
        address = AddressService::fromMnemonic(phrase);
        test::awaitTask(storage->saveMnemonic("w1", phrase));
    }

    // How many messages of `typeUrl` the last broadcast transaction carries.
    std::size_t messagesInLastBroadcast(const std::string& typeUrl) {
        const auto posts = node.requestsTo("POST", "/chain-api/cosmos/tx/v1beta1/txs");
        if (posts.empty()) return 0;
        // Only the latest request is examined, so earlier broadcasts in the same test do not add
        // to the count.
        const Bytes raw = fromBase64(posts.back().json()["tx_bytes"].get<std::string>());
        const std::string bytes(raw.begin(), raw.end());
        std::size_t count = 0;
        for (auto pos = bytes.find(typeUrl); pos != std::string::npos;
             pos = bytes.find(typeUrl, pos + 1)) {
            ++count;
        }
        return count;
    }

    std::string phrase;
    std::string address;
};

TEST_F(ActionTest, SendReportsEachOutcome) {
    auto& c = chain();
    auto sender = c.read(sendProvider);
    std::vector<SendState> steps;
    // The steps are recorded as they happen, because the final state alone cannot show that
    // signing came before broadcasting.
    Subscription sub = sender->listen([&](const SendResult& r) { steps.push_back(r.state); });

    acceptTransactions(address, 0);
    test::awaitTask(sender->send("1500000000", address, "lirma1to", "w1"));
    EXPECT_EQ(steps, (std::vector<SendState>{SendState::signing, SendState::broadcasting,
                                             SendState::success}));
    EXPECT_EQ(sender->state().txhash, lastTxHash);
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.bank.v1beta1.MsgSend"), 1u);

    // The second argument is the result code the chain answers with. 0 is accepted; 5 is a
    // refusal, which must end in an error even though the broadcast itself got through.
    acceptTransactions(address, 5);
    test::awaitTask(sender->send("1", address, "lirma1to", "w1"));
    EXPECT_EQ(sender->state().state, SendState::error);
    EXPECT_EQ(sender->state().error, "insufficient funds");

    // Drops the steps of the two sends before. With no phrase to sign with, the send stops after
    // signing and never reaches broadcasting.
    steps.clear();
    test::awaitTask(sender->send("1", address, "lirma1to", "missing"));
    EXPECT_EQ(steps, (std::vector<SendState>{SendState::signing, SendState::error}));
    EXPECT_EQ(sender->state().error, "Mnemonic not found");
}

TEST_F(ActionTest, SendWithoutANodeFailsWithItsText) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    auto sender = c.read(sendProvider);
    test::awaitTask(sender->send("1", address, "lirma1to", "w1"));
    // This text keeps its "Exception: " prefix, while the missing phrase in the test above is
    // reported without one. Both are compared exactly.
    EXPECT_EQ(sender->state().error, "Exception: No active node");
}

TEST_F(ActionTest, ProposalsAreDeduplicatedAndSortedByNumber) {
    // Proposal 10 comes back under two statuses and must appear once, as the entry still in its
    // voting period. The id "x" is not a number and sorts last. Numeric order puts 100 before 10
    // before 9, whereas descending text order would put 9 before 100.
    node.on("GET", kProposals + "2" + kProposalTail,
            FakeResponse::json(
                {{"proposals",
                  Json::array({proposal("10", {{"status", "PROPOSAL_STATUS_VOTING_PERIOD"}}),
                               proposal("x")})}}));
    node.on("GET", kProposals + "3" + kProposalTail,
            FakeResponse::json(
                {{"proposals", Json::array({proposal("10"), proposal("100"), proposal("9")})}}));
    // One failing list must not cost the results of the other two.
    node.on("GET", kProposals + "4" + kProposalTail, FakeResponse::error(500));
    auto& c = chain();
    auto list = c.read(proposalsProvider);
    ASSERT_TRUE(test::waitUntil([&] { return !list->state().isLoading(); }));
    std::vector<std::string> ids;
    for (const auto& p : list->state().value()) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"100", "10", "9", "x"}));
    EXPECT_TRUE(list->state().value()[1].isVotingPeriod());                // the voting reading won
    EXPECT_EQ(list->state().value()[0].finalTallyResult.totalVotes(), 0);  // no tally given

    // A refresh passes through loading again.
    std::vector<bool> loading;
    Subscription sub = list->listen([&](const auto& v) { loading.push_back(v.isLoading()); });
    test::awaitTask(list->refresh());
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
}

TEST_F(ActionTest, ProposalsAndDetailsWithoutANode) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    EXPECT_TRUE(c.read(proposalsProvider)->state().value().empty());
    auto detail = c.read(proposalDetailProvider("4"));
    ASSERT_TRUE(test::waitUntil([&] { return detail->state().hasValue(); }));
    // There are two layers here: the load has finished with a value, and that value is an empty
    // optional, meaning no proposal rather than an error.
    EXPECT_FALSE(detail->state().value());
}

TEST_F(ActionTest, ProposalDetailIsFetchedOnce) {
    node.on("GET", "/chain-api/cosmos/gov/v1/proposals/4",
            FakeResponse::json({{"proposal", proposal("4", {{"voting_end_time", "not a date"}})}}));
    auto& c = chain();
    auto detail = c.read(proposalDetailProvider("4"));
    ASSERT_TRUE(test::waitUntil([&] { return detail->state().hasValue(); }));
    ASSERT_TRUE(detail->state().value());
    EXPECT_EQ(detail->state().value()->title, "P4");
    // A date that cannot be read leaves the field empty and does not fail the whole proposal.
    EXPECT_FALSE(detail->state().value()->votingEndTime);
    // Reading the same id again gives the same object, which is why the node sees a single
    // request.
    EXPECT_EQ(c.read(proposalDetailProvider("4")).get(), detail.get());
    EXPECT_EQ(node.count("GET", "/chain-api/cosmos/gov/v1/proposals/4"), 1u);
}

TEST_F(ActionTest, VoteOutcomes) {
    auto& c = chain();
    auto voter = c.read(voteProvider);

    test::awaitTask(voter->vote(address, VoteOption::yes, 3, "missing"));
    EXPECT_EQ(voter->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(voter->state().lastTxResult);
    EXPECT_FALSE(voter->state().isLoading);

    // An account unknown to the chain is reported with a fixed text of the notifier instead of the
    // node's own message.
    node.on("GET", "/chain-api/cosmos/auth/v1beta1/accounts/" + address,
            FakeResponse::error(404, "account not found", 5));
    test::awaitTask(voter->vote(address, VoteOption::yes, 3, "w1"));
    EXPECT_EQ(voter->state().error, std::string(VoteNotifier::kAccountNotFound));

    // Replaces the 404 for the account. The accepted vote must also remove the error left by the
    // attempt before it.
    acceptTransactions(address, 0);
    test::awaitTask(voter->vote(address, VoteOption::no, 3, "w1"));
    EXPECT_FALSE(voter->state().error);
    ASSERT_TRUE(voter->state().lastTxResult);
    EXPECT_EQ(voter->state().lastTxResult->txhash, lastTxHash);
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.gov.v1.MsgVote"), 1u);

    voter->clearResult();
    EXPECT_FALSE(voter->state().lastTxResult);
    EXPECT_FALSE(voter->state().error);
}

TEST_F(ActionTest, ActionStateCopiesHonourTheClearFlags) {
    const BroadcastResult result{0, "H", ""};
    // A field left out of copyWith keeps its old value, so leaving it out cannot erase anything.
    // That is what the clear flags are for, and they win over a value given in the same call:
    // "new" is dropped here because clearError is set.
    VoteState vote =
        VoteState{}.copyWith({.isLoading = true, .error = "e", .lastTxResult = result});
    EXPECT_TRUE(vote.isLoading);
    EXPECT_EQ(vote.copyWith({}).error, "e");
    const VoteState cleared =
        vote.copyWith({.error = "new", .clearError = true, .clearTxResult = true});
    EXPECT_FALSE(cleared.error);
    EXPECT_FALSE(cleared.lastTxResult);
    EXPECT_TRUE(cleared.isLoading);
    const CollateralState collateral = CollateralState{}.copyWith({.collateral = Amount(9)});
    EXPECT_EQ(collateral.copyWith({.isLoading = true}).collateral, 9);
    EXPECT_FALSE(GrantState{}.copyWith({.error = "x", .clearError = true}).error);
    EXPECT_FALSE(
        UnjailState{}.copyWith({.lastTxResult = result, .clearTxResult = true}).lastTxResult);
}

TEST_F(ActionTest, CollateralLoadsAndReloadsOnlyAfterAcceptedTransactions) {
    const std::string collateralPath =
        "/chain-api/brevicore/inference/collateral/collateral/" + address;
    const std::string unbondingPath =
        "/chain-api/brevicore/inference/collateral/unbonding/" + address;
    // The node sends numbers as strings: "2500" becomes 2500, and the unbonding entry becomes the
    // pair of amount 100 and epoch 12.
    node.on("GET", collateralPath,
            FakeResponse::json({{"amount", {{"denom", "nlirma"}, {"amount", "2500"}}}}));
    node.on("GET", unbondingPath,
            FakeResponse::json({{"unbondings", Json::array({{{"amount", {{"amount", "100"}}},
                                                             {"completion_epoch", "12"}}})}}));
    auto& c = chain();
    auto holder = c.read(collateralProvider);

    test::awaitTask(holder->load(address));
    EXPECT_EQ(holder->state().collateral, 2500);
    EXPECT_EQ(holder->state().unbonding, (std::vector<UnbondingEntry>{{100, 12}}));
    EXPECT_FALSE(holder->state().isLoading);

    acceptTransactions(address, 0);
    test::awaitTask(holder->deposit(address, "500", "w1"));
    EXPECT_EQ(holder->state().lastTxResult->txhash, lastTxHash);
    // One request came from load() and the second from the reload after the accepted deposit.
    EXPECT_EQ(node.count("GET", collateralPath), 2u);
    EXPECT_EQ(messagesInLastBroadcast("/inference.collateral.MsgDepositCollateral"), 1u);

    acceptTransactions(address, 5);
    test::awaitTask(holder->withdraw(address, "500", "w1"));
    // A refused transaction still leaves its result in the state, so the code can be shown; only
    // the reload is left out.
    EXPECT_EQ(holder->state().lastTxResult->code, 5);
    EXPECT_EQ(node.count("GET", collateralPath), 2u);  // refused: no reload
    EXPECT_EQ(messagesInLastBroadcast("/inference.collateral.MsgWithdrawCollateral"), 1u);

    // A failing reload keeps the figures and stores the text.
    node.on("GET", collateralPath, FakeResponse::error(500, "boom"));
    test::awaitTask(holder->load(address));
    EXPECT_EQ(holder->state().collateral, 2500);
    EXPECT_TRUE(holder->state().error);

    // No record at all (404) is no collateral, not a failure.
    node.on("GET", collateralPath, FakeResponse::error(404));
    node.on("GET", unbondingPath, FakeResponse::error(404));
    test::awaitTask(holder->load(address));
    // The 2500 kept through the failure above is now replaced, and the error stored then is gone
    // as well.
    EXPECT_EQ(holder->state().collateral, 0);
    EXPECT_TRUE(holder->state().unbonding.empty());
    EXPECT_FALSE(holder->state().error);
}

TEST_F(ActionTest, CollateralWithoutANodeOrPhrase) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    auto holder = c.read(collateralProvider);
    test::awaitTask(holder->load(address));
    EXPECT_EQ(holder->state().error, "Exception: No active node");
    test::awaitTask(holder->deposit(address, "1", "missing"));
    // There is no node here either, yet the missing phrase is what gets reported, so the phrase is
    // looked up before the node is needed.
    EXPECT_EQ(holder->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(holder->state().lastTxResult);
}

TEST_F(ActionTest, GrantSendsTwentySevenGrantsInOneTransaction) {
    auto& c = chain();
    auto holder = c.read(grantProvider);
    acceptTransactions(address, 0);
    const std::string grantee = AddressService::fromMnemonic(MnemonicService::generate());
    test::awaitTask(holder->grantPermissions(address, grantee, "w1"));
    ASSERT_TRUE(holder->state().lastTxResult);
    EXPECT_EQ(holder->state().lastTxResult->txhash, lastTxHash);
    // One request with 27 messages means one signature, and since a transaction is applied as a
    // whole, the permissions are granted together or not at all.
    EXPECT_EQ(node.count("POST", "/chain-api/cosmos/tx/v1beta1/txs"), 1u);
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.authz.v1beta1.MsgGrant"), 27u);

    test::awaitTask(holder->grantPermissions(address, grantee, "missing"));
    EXPECT_EQ(holder->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(holder->state().lastTxResult);  // each grant starts from a fresh state
}

TEST_F(ActionTest, JailCheckAnswers) {
    // An empty `jailed` means that the account has no validator, which is an answer and not a
    // failure. It is not compared when `failed` is set.
    struct Case {
        const char* name;
        FakeResponse answer;
        std::optional<bool> jailed;
        bool failed;
    };
    // Status 404, status 400 and a body with code 5 all give an empty answer, but 503 is an error:
    // a node that is down says nothing about the validator.
    const std::vector<Case> cases = {
        {"jailed", FakeResponse::json({{"validator", {{"jailed", true}}}}), true, false},
        {"free", FakeResponse::json({{"validator", {{"jailed", false}}}}), false, false},
        {"not found", FakeResponse::error(404), std::nullopt, false},
        {"code 5", FakeResponse::json({{"code", 5}, {"message", "not found"}}), std::nullopt,
         false},
        {"bad request", FakeResponse::error(400), std::nullopt, false},
        {"node down", FakeResponse::error(503), std::nullopt, true},
    };
    auto& c = chain();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A new account for each case gives it a provider and a node path of its own, so no
        // earlier answer can be reused.
        const std::string account = AddressService::fromMnemonic(MnemonicService::generate());
        // The staking path takes the validator's operator address, so the account address is
        // converted for the scripted path, while the provider is asked with the plain account.
        node.on("GET",
                "/chain-api/cosmos/staking/v1beta1/validators/" +
                    AddressService::toValoperAddress(account),
                cases[i].answer);
        auto check = c.read(validatorJailedProvider(account));
        ASSERT_TRUE(test::waitUntil([&] { return !check->state().isLoading(); }));
        EXPECT_EQ(check->state().hasError(), cases[i].failed);
        if (!cases[i].failed) EXPECT_EQ(check->state().value(), cases[i].jailed);
    }
}

TEST_F(ActionTest, JailCheckWithoutANodeIsNothing) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    auto check = c.read(validatorJailedProvider(address));
    ASSERT_TRUE(test::waitUntil([&] { return !check->state().isLoading(); }));
    // With no node to ask, loading still ends, with the same empty answer as for an account
    // without a validator.
    EXPECT_EQ(check->state().value(), std::nullopt);
}

TEST_F(ActionTest, UnjailOutcomes) {
    auto& c = chain();
    auto holder = c.read(unjailProvider);
    acceptTransactions(address, 0);
    test::awaitTask(holder->unjail(address, "w1"));
    ASSERT_TRUE(holder->state().lastTxResult);
    EXPECT_EQ(holder->state().lastTxResult->code, 0);
    EXPECT_FALSE(holder->state().isLoading);
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.slashing.v1beta1.MsgUnjail"), 1u);

    // The failed attempt must also drop the result of the successful one, or the old success would
    // stay beside the new error.
    test::awaitTask(holder->unjail(address, "missing"));
    EXPECT_EQ(holder->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(holder->state().lastTxResult);
    holder->clearResult();
    EXPECT_FALSE(holder->state().error);
}

}  // namespace
}  // namespace lirma
