/*
 * Drives the wallet's transaction actions (send, collateral, unjail, vote, grant) and the
 * providers that read the chain, against a simulated chain behind a fake node. A test reads a
 * holder from the container, hands it an action, waits until the phase settles, and then compares
 * the holder's state with what the chain recorded and which requests the node received. Replies
 * are scripted per path where a test needs a particular answer. Chain providers start fetching
 * when they are first read, so the data and stubs they need have to be in place before that.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/errors.h"
#include "core/transaction/broadcast_service.h"
#include "state/providers/balance_provider.h"
#include "state/providers/collateral_provider.h"
#include "state/providers/governance_provider.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/tx_history_provider.h"
#include "state/providers/unjail_provider.h"
#include "support/chain_fixture.h"
#include "support/event_wait.h"

namespace lirma {
namespace {

using test::FakeResponse;

// The number of a proposal status goes between the two parts, and the stubs below are registered
// under the complete text, query included.
const std::string kProposals = "/chain-api/cosmos/gov/v1/proposals?proposal_status=";
const std::string kProposalTail = "&pagination.limit=50&pagination.reverse=true";

// Fields in `extra` replace the defaults of the same name, so passing a "status" turns the passed
// proposal into one still being voted on.
Json proposal(const std::string& id, Json extra = Json::object()) {
    Json p = {{"id", id}, {"title", "P" + id}, {"status", "PROPOSAL_STATUS_PASSED"}};
    for (auto& [k, v] : extra.items()) p[k] = v;
    return p;
}

const std::string kAccountPath = "/chain-api/cosmos/auth/v1beta1/accounts/";

// The wallet "w1" holds an account the chain knows, with 5000 LRM to spend; proposal 3 is open
// for votes and the account's validator is jailed, so every kind of transaction can pass.
class ActionTest : public test::ChainFixture {
protected:
    // The base set-up comes first, since `storage` and `chain` are used right after it. Phrases
    // are generated anew per test, so addresses differ from run to run and cannot be written into
    // expectations. The phrase is stored under "w1"; "missing" in the tests is a wallet id with
    // nothing stored.
    void SetUp() override {
        ChainFixture::SetUp();
        phrase = MnemonicService::generate();
        address = AddressService::fromMnemonic(phrase);
        recipient = AddressService::fromMnemonic(MnemonicService::generate());
        test::awaitTask(storage->saveMnemonic("w1", phrase));
        chain.addAccount(address, kFunds);
        chain.addProposal({.id = 3, .title = "P3"});
        chain.addValidator(AddressService::toValoperAddress(address), true);
    }

    // The chain answers the account's query with "not found" until `knowAccountAgain`.
    void hideAccount() {
        // The fault replaces the reply and leaves the account itself untouched, so clearing it
        // brings the account back as it was.
        chain.setFault("GET", kAccountPath + address, [](test::FakeResponse) {
            return test::FakeResponse::error(404, "account not found", 5);
        });
    }
    void knowAccountAgain() { chain.clearFault("GET", kAccountPath + address); }

    // How many messages of `typeUrl` the last broadcast transaction carries.
    std::size_t messagesInLastBroadcast(const std::string& typeUrl) {
        const auto posts = node.requestsTo("POST", "/chain-api/cosmos/tx/v1beta1/txs");
        if (posts.empty()) return 0;
        const Bytes raw = fromBase64(posts.back().json()["tx_bytes"].get<std::string>());
        // Protobuf stores a message's type URL as plain text inside the encoded transaction, so
        // counting the text counts the messages. It is a substring match: a URL that begins
        // another one would count both.
        const std::string bytes(raw.begin(), raw.end());
        std::size_t count = 0;
        for (auto pos = bytes.find(typeUrl); pos != std::string::npos;
             pos = bytes.find(typeUrl, pos + 1)) {
            ++count;
        }
        return count;
    }

    // Runs the action and waits until a transaction that went out has settled (the tracker finds
    // it in the node's answer to its look-up).
    static void runToEnd(std::shared_ptr<TxActionNotifier> holder, TxAction action) {
        // After `run` the phase may still be pending; a failure before the broadcast has already
        // settled, so the wait then ends at once. The function returns void because `ASSERT_TRUE`
        // needs it, and a failed assertion leaves this helper, not the calling test.
        test::awaitTask(holder->run(std::move(action)));
        ASSERT_TRUE(test::waitUntil([&] { return holder->state().phase != TxPhase::pending; }));
    }

    // In nlirma, the unit of the amounts: 5000 LRM at 1'000'000'000 nlirma each.
    static constexpr std::uint64_t kFunds = 5'000'000'000'000;
    std::string phrase;
    std::string address;
    std::string recipient;
};

TEST_F(ActionTest, SendReportsEachOutcome) {
    auto& c = onChain();
    auto sender = c.read(sendProvider);
    std::vector<TxPhase> steps;
    // This listener is not called with the current state, so the first entry is `signing` and not
    // the state before the run.
    Subscription sub = sender->listen([&](const TxActionState& s) { steps.push_back(s.phase); });

    runToEnd(sender, sendAction("w1", address, recipient, "1500000000"));
    EXPECT_EQ(steps, (std::vector<TxPhase>{TxPhase::signing, TxPhase::broadcasting,
                                           TxPhase::pending, TxPhase::success}));
    EXPECT_EQ(sender->state().result->txhash, lastIncludedHash());
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.bank.v1beta1.MsgSend"), 1u);
    EXPECT_EQ(chain.account(recipient).balance, 1'500'000'000);

    // More than is left: it passes the check, its block refuses it, and the chain's own text
    // reaches the holder.
    steps.clear();
    runToEnd(sender, sendAction("w1", address, recipient, std::to_string(kFunds)));
    EXPECT_EQ(steps, (std::vector<TxPhase>{TxPhase::signing, TxPhase::broadcasting,
                                           TxPhase::pending, TxPhase::failed}));
    // The balance in the text is what the first send left: 5000000000000 - 1500000000 =
    // 4998500000000, with no fee taken off.
    EXPECT_EQ(sender->state().error,
              "failed to execute message; message index: 0: spendable balance 4998500000000nlirma "
              "is smaller than 5000000000000nlirma: insufficient funds");
    EXPECT_EQ(sender->state().result->code, 5);
    // A transaction refused by its block was still included, so a result with code and height
    // stands next to the error. The missing phrase below ends the run before anything is sent and
    // leaves no result, not even the previous one.
    EXPECT_EQ(sender->state().result->height, chain.height());
    EXPECT_EQ(chain.account(recipient).balance, 1'500'000'000);

    steps.clear();
    runToEnd(sender, sendAction("missing", address, recipient, "1"));
    EXPECT_EQ(steps, (std::vector<TxPhase>{TxPhase::signing, TxPhase::failed}));
    // Send reports the bare text here, while the vote, grant, collateral and unjail actions put
    // "Exception: " in front, so one shared message would break one of the two forms.
    EXPECT_EQ(sender->state().error, "Mnemonic not found");
    EXPECT_FALSE(sender->state().result);
}

TEST_F(ActionTest, SendWithoutANodeFailsWithItsText) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    auto sender = c.read(sendProvider);
    runToEnd(sender, sendAction("w1", address, recipient, "1"));
    EXPECT_EQ(sender->state().error, "Exception: No active node");
}

// The account is asked for before the phrase is read (it needs no secret), yet the outcome is
// today's: a missing phrase is told as such, and an answer asked for one attempt is never
// signed with in the next.
TEST_F(ActionTest, TheAccountIsAskedBeforeThePhraseIsRead) {
    auto& c = onChain();
    const std::string account = kAccountPath + address;
    auto sender = c.read(sendProvider);
    runToEnd(sender, sendAction("missing", address, recipient, "1"));
    EXPECT_EQ(sender->state().error, "Mnemonic not found");
    EXPECT_TRUE(test::waitUntil([&] { return node.count("GET", account) == 1u; }));

    hideAccount();
    runToEnd(sender, sendAction("w1", address, recipient, "1"));
    // One more than before: the second run asked anew instead of using the first answer, and asked
    // once. The count is read before the direct service call below, which asks for the account
    // itself.
    EXPECT_EQ(node.count("GET", account), 2u);
    // The text of the same failure met by the service asking for itself.
    std::string asked;
    try {
        test::awaitTask(c.read(broadcastServiceProvider)->send(address, recipient, "1", phrase));
    } catch (...) {
        asked = errorText(std::current_exception());
    }
    // An empty text would mean the call did not throw, and the comparison after it would prove
    // nothing.
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(sender->state().error, asked);
    EXPECT_EQ(node.count("POST", "/chain-api/cosmos/tx/v1beta1/txs"), 0u);
}

// A second start while a transaction is in flight is not a second transaction.
TEST_F(ActionTest, OneTransactionAtATime) {
    auto& c = onChain();
    auto sender = c.read(sendProvider);
    // The task is kept, not awaited, so the first run is suspended in flight when the second
    // starts. `run` has to mark the state before its first suspension, or the second one would get
    // through.
    auto first = sender->run(sendAction("w1", address, recipient, "1"));
    ASSERT_TRUE(sender->state().inFlight());
    test::awaitTask(sender->run(sendAction("w1", address, recipient, "1")));
    test::awaitTask(std::move(first));
    ASSERT_TRUE(test::waitUntil([&] { return sender->state().phase == TxPhase::success; }));
    EXPECT_EQ(node.count("POST", "/chain-api/cosmos/tx/v1beta1/txs"), 1u);
    EXPECT_EQ(chain.transactions().size(), 1u);
}

// After an accepted transaction every holder of what it changed is built afresh (and so fetches
// again); after a refused one nothing is.
TEST_F(ActionTest, AnAcceptedTransactionDropsWhatItChanged) {
    auto& c = onChain();
    // An alias for the fixture's member, because the local `recipient` below hides it.
    const std::string& other = recipient;
    auto balance = c.read(walletBalanceProvider(address));
    auto history = c.read(txHistoryProvider(address));
    auto recipient = c.read(walletBalanceProvider(other));
    auto collateral = c.read(collateralProvider(address));
    auto jailed = c.read(validatorJailedProvider(address));
    auto proposal = c.read(proposalDetailProvider("3"));
    auto unrelated = c.read(proposalDetailProvider("4"));
    // Compares holders by address. The pointers taken above keep the old holders alive, so a new
    // holder cannot be given the memory of an old one and pass for it.
    const auto same = [&](const auto& provider, const auto& held) {
        return c.read(provider).get() == held.get();
    };

    // Refused at the broadcast, not in a block, so the chain is unchanged and nothing has to be
    // fetched again. A refusal inside a block does drop the figures, as the collateral test shows.
    chain.refuseBroadcasts(5, "insufficient funds");
    runToEnd(c.read(sendProvider), sendAction("w1", address, other, "1"));
    ASSERT_EQ(c.read(sendProvider)->state().phase, TxPhase::failed);
    EXPECT_TRUE(same(walletBalanceProvider(address), balance));
    EXPECT_TRUE(same(txHistoryProvider(address), history));
    chain.clearFault("POST", "/chain-api/cosmos/tx/v1beta1/txs");

    runToEnd(c.read(sendProvider), sendAction("w1", address, other, "1"));
    EXPECT_FALSE(same(walletBalanceProvider(address), balance));
    EXPECT_FALSE(same(txHistoryProvider(address), history));
    // A send changes two balances, so the recipient's holder goes as well; collateral is not
    // touched by a send and stays.
    EXPECT_FALSE(same(walletBalanceProvider(other), recipient));
    EXPECT_TRUE(same(collateralProvider(address), collateral));

    runToEnd(c.read(collateralActionProvider), collateralAction("w1", address, "5", true));
    EXPECT_FALSE(same(collateralProvider(address), collateral));
    runToEnd(c.read(unjailProvider), unjailAction("w1", address));
    EXPECT_FALSE(same(validatorJailedProvider(address), jailed));
    runToEnd(c.read(voteProvider), voteAction("w1", address, VoteOption::yes, 3));
    EXPECT_EQ(c.read(voteProvider)->state().phase, TxPhase::success);
    EXPECT_FALSE(same(proposalDetailProvider("3"), proposal));
    // The vote names proposal 3, so the holder of 4 survives: a single family member is dropped,
    // not the whole family.
    EXPECT_TRUE(same(proposalDetailProvider("4"), unrelated));
}

TEST_F(ActionTest, ProposalsAreDeduplicatedAndSortedByNumber) {
    // Proposal 10 comes under two statuses, once as voting and once as passed, and "x" is an id
    // that is not a number.
    node.on("GET", kProposals + "2" + kProposalTail,
            FakeResponse::json(
                {{"proposals",
                  Json::array({proposal("10", {{"status", "PROPOSAL_STATUS_VOTING_PERIOD"}}),
                               proposal("x")})}}));
    node.on("GET", kProposals + "3" + kProposalTail,
            FakeResponse::json(
                {{"proposals", Json::array({proposal("10"), proposal("100"), proposal("9")})}}));
    // One failing status must not cost the others: the list is built from the two that answered.
    node.on("GET", kProposals + "4" + kProposalTail, FakeResponse::error(500));
    auto& c = onChain();
    auto list = c.read(proposalsProvider);
    ASSERT_TRUE(test::waitUntil([&] { return !list->state().isLoading(); }));
    std::vector<std::string> ids;
    for (const auto& p : list->state().value()) ids.push_back(p.id);
    // Sorted by number, highest first: as text, "9" would come before "100" and "10". The id
    // without a number goes last.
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
    // There is no wait here: without a node the list is an empty value as soon as it is read, and
    // `value()` would throw if it were loading. The detail is waited for and ends as an empty
    // optional, not as an error.
    EXPECT_TRUE(c.read(proposalsProvider)->state().value().empty());
    auto detail = c.read(proposalDetailProvider("4"));
    ASSERT_TRUE(test::waitUntil([&] { return detail->state().hasValue(); }));
    EXPECT_FALSE(detail->state().value());
}

TEST_F(ActionTest, ProposalDetailIsFetchedOnce) {
    // An unreadable date must not lose the proposal: it leaves `votingEndTime` empty and the title
    // is still there.
    node.on("GET", "/chain-api/cosmos/gov/v1/proposals/4",
            FakeResponse::json({{"proposal", proposal("4", {{"voting_end_time", "not a date"}})}}));
    auto& c = onChain();
    auto detail = c.read(proposalDetailProvider("4"));
    ASSERT_TRUE(test::waitUntil([&] { return detail->state().hasValue(); }));
    ASSERT_TRUE(detail->state().value());
    EXPECT_EQ(detail->state().value()->title, "P4");
    EXPECT_FALSE(detail->state().value()->votingEndTime);
    EXPECT_EQ(c.read(proposalDetailProvider("4")).get(), detail.get());
    EXPECT_EQ(node.count("GET", "/chain-api/cosmos/gov/v1/proposals/4"), 1u);
}

// What comes from the chain is asked again from the node now in use when another node takes
// over (a choice, a failover); nothing is asked again while the same node stays.
TEST_F(ActionTest, ChainViewsFollowTheActiveNode) {
    auto& c = onChain();
    auto collateral = c.read(collateralProvider(address));
    auto jailed = c.read(validatorJailedProvider(address));
    auto proposal = c.read(proposalDetailProvider("3"));
    auto proposals = c.read(proposalsProvider);
    auto balance = c.read(walletBalanceProvider(address));
    const auto same = [&](const auto& provider, const auto& held) {
        return c.read(provider).get() == held.get();
    };
    manager->addNode(NodeModel("http://127.0.0.9:1", "other", true));
    EXPECT_TRUE(same(collateralProvider(address), collateral));
    EXPECT_TRUE(same(proposalsProvider, proposals));

    // Index 1 is the node just added. No wait follows, so the old holders must be given up at the
    // switch itself; comparing identities needs no answer from that node.
    manager->setActive(1);
    EXPECT_FALSE(same(collateralProvider(address), collateral));
    EXPECT_FALSE(same(validatorJailedProvider(address), jailed));
    EXPECT_FALSE(same(proposalDetailProvider("3"), proposal));
    EXPECT_FALSE(same(proposalsProvider, proposals));
    EXPECT_FALSE(same(walletBalanceProvider(address), balance));
}

TEST_F(ActionTest, VoteOutcomes) {
    auto& c = onChain();
    auto voter = c.read(voteProvider);

    runToEnd(voter, voteAction("missing", address, VoteOption::yes, 3));
    EXPECT_EQ(voter->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(voter->state().result);
    EXPECT_FALSE(voter->state().inFlight());

    hideAccount();
    runToEnd(voter, voteAction("w1", address, VoteOption::yes, 3));
    // A vote has its own text for an unknown account, where a send passes on the service's error.
    EXPECT_EQ(voter->state().error, std::string(kVoteAccountNotFound));

    knowAccountAgain();
    runToEnd(voter, voteAction("w1", address, VoteOption::no, 3));
    EXPECT_FALSE(voter->state().error);
    ASSERT_TRUE(voter->state().result);
    EXPECT_EQ(voter->state().result->txhash, lastIncludedHash());
    EXPECT_EQ(chain.proposal(3).votes.at(address), 3);  // the chain's number for "no"
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.gov.v1.MsgVote"), 1u);

    voter->clear();
    EXPECT_EQ(voter->state(), TxActionState{});
}

TEST_F(ActionTest, CollateralStateCopiesHonourTheClearFlags) {
    const CollateralState collateral =
        CollateralState{}.copyWith({.collateral = Amount(9), .error = "e"});
    // A field left out of the patch means "keep", so an absent error cannot mean "remove it"; that
    // is what `clearError` is for. It wins even when a new error is given in the same patch.
    EXPECT_EQ(collateral.copyWith({.isLoading = true}).collateral, 9);
    EXPECT_EQ(collateral.copyWith({}).error, "e");
    EXPECT_FALSE(collateral.copyWith({.error = "new", .clearError = true}).error);
}

TEST_F(ActionTest, CollateralLoadsAndReloadsAfterItsTransactions) {
    const std::string collateralPath =
        "/chain-api/brevicore/inference/collateral/collateral/" + address;
    const std::string unbondingPath =
        "/chain-api/brevicore/inference/collateral/unbonding/" + address;
    chain.account(address).collateral = 2500;
    chain.account(address).unbonding = {{100, 12}};
    auto& c = onChain();
    auto holder = c.read(collateralProvider(address));
    // `isLoading` tells that a load is running, `loaded` that one has succeeded. The second is
    // needed because a collateral of 0 can be a real answer or just the starting value.
    EXPECT_FALSE(holder->state().loaded);
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading; }));
    EXPECT_TRUE(holder->state().loaded);
    EXPECT_EQ(holder->state().collateral, 2500);
    EXPECT_EQ(holder->state().unbonding, (std::vector<UnbondingEntry>{{100, 12}}));

    runToEnd(c.read(collateralActionProvider), collateralAction("w1", address, "500", true));
    EXPECT_EQ(c.read(collateralActionProvider)->state().result->txhash, lastIncludedHash());
    EXPECT_EQ(messagesInLastBroadcast("/inference.collateral.MsgDepositCollateral"), 1u);
    // The figures were dropped: whoever looks next gets them fetched again.
    EXPECT_NE(c.read(collateralProvider(address)).get(), holder.get());
    holder = c.read(collateralProvider(address));
    // The first request was the initial load, the second comes from the rebuilt holder. Afterwards
    // the figure is 2500 + 500 = 3000.
    ASSERT_TRUE(test::waitUntil([&] { return node.count("GET", collateralPath) == 2u; }));
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading; }));
    EXPECT_EQ(holder->state().collateral, 3000);
    // More than is held: the block includes it with the module's refusal. The block used its
    // sequence, so the figures are read afresh all the same, and they have not moved.
    runToEnd(c.read(collateralActionProvider), collateralAction("w1", address, "3001", false));
    EXPECT_EQ(c.read(collateralActionProvider)->state().phase, TxPhase::failed);
    EXPECT_EQ(c.read(collateralActionProvider)->state().result->code, 4);
    EXPECT_EQ(messagesInLastBroadcast("/inference.collateral.MsgWithdrawCollateral"), 1u);
    holder = c.read(collateralProvider(address));
    ASSERT_TRUE(test::waitUntil([&] { return node.count("GET", collateralPath) == 3u; }));
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading; }));
    EXPECT_EQ(holder->state().collateral, 3000);

    // A failing reload keeps the figures and stores the text.
    node.on("GET", collateralPath, FakeResponse::error(500, "boom"));
    // `load` runs again on the same holder, so a failure can be seen beside older figures: 3000
    // stays, `loaded` stays true and the error is set.
    test::awaitTask(holder->load());
    EXPECT_EQ(holder->state().collateral, 3000);
    EXPECT_TRUE(holder->state().loaded);
    EXPECT_TRUE(holder->state().error);

    // No record at all (404) is no collateral, not a failure.
    node.on("GET", collateralPath, FakeResponse::error(404));
    // Both paths answer 404, so the figures are reset and not kept, in contrast to the 500 above,
    // and the error left by that failure is cleared.
    node.on("GET", unbondingPath, FakeResponse::error(404));
    test::awaitTask(holder->load());
    EXPECT_EQ(holder->state().collateral, 0);
    EXPECT_TRUE(holder->state().unbonding.empty());
    EXPECT_FALSE(holder->state().error);
}

// Each address has its own figures: one that did not load is never another address's.
TEST_F(ActionTest, CollateralIsKeptPerAddress) {
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    const std::string prefix = "/chain-api/brevicore/inference/collateral/";
    node.on("GET", prefix + "collateral/" + address,
            FakeResponse::json({{"amount", {{"denom", "nlirma"}, {"amount", "2500"}}}}));
    node.on("GET", prefix + "unbonding/" + address, FakeResponse::error(404));
    node.on("GET", prefix + "collateral/" + other, FakeResponse::error(503));
    auto& c = onChain();
    auto mine = c.read(collateralProvider(address));
    ASSERT_TRUE(test::waitUntil([&] { return mine->state().loaded; }));
    auto theirs = c.read(collateralProvider(other));
    ASSERT_TRUE(test::waitUntil([&] { return !theirs->state().isLoading; }));
    // A finished load with `loaded` false: the 0 below is the starting value, and the error tells
    // it from a real 0.
    EXPECT_FALSE(theirs->state().loaded);
    EXPECT_EQ(theirs->state().collateral, 0);
    EXPECT_TRUE(theirs->state().error);
    EXPECT_EQ(mine->state().collateral, 2500);
}

TEST_F(ActionTest, CollateralWithoutANodeOrPhrase) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    auto holder = c.read(collateralProvider(address));
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading; }));
    EXPECT_EQ(holder->state().error, "Exception: No active node");
    auto action = c.read(collateralActionProvider);
    runToEnd(action, collateralAction("missing", address, "1", true));
    // Node and phrase are both missing here, and the phrase is what gets reported.
    EXPECT_EQ(action->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(action->state().result);
}

TEST_F(ActionTest, GrantSendsTwentySevenGrantsInOneTransaction) {
    auto& c = onChain();
    auto holder = c.read(grantProvider);
    const std::string grantee = AddressService::fromMnemonic(MnemonicService::generate());
    runToEnd(holder, grantAction("w1", address, grantee));
    ASSERT_TRUE(holder->state().result);
    EXPECT_EQ(holder->state().phase, TxPhase::success);
    EXPECT_EQ(holder->state().result->txhash, lastIncludedHash());
    EXPECT_EQ(chain.grants().size(), 27u);
    // One request carries the 27 messages, and a transaction's messages take effect together or
    // not at all.
    EXPECT_EQ(node.count("POST", "/chain-api/cosmos/tx/v1beta1/txs"), 1u);
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.authz.v1beta1.MsgGrant"), 27u);

    runToEnd(holder, grantAction("missing", address, grantee));
    EXPECT_EQ(holder->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(holder->state().result);  // each grant starts from a fresh state
}

TEST_F(ActionTest, JailCheckAnswers) {
    struct Case {
        const char* name;
        FakeResponse answer;
        // Empty means there is no such validator, or that the node rejected the query with 400. A
        // 503 says nothing about the validator and so counts as a failure instead.
        std::optional<bool> jailed;
        bool failed;
    };
    const std::vector<Case> cases = {
        {"jailed", FakeResponse::json({{"validator", {{"jailed", true}}}}), true, false},
        {"free", FakeResponse::json({{"validator", {{"jailed", false}}}}), false, false},
        {"not found", FakeResponse::error(404), std::nullopt, false},
        {"code 5", FakeResponse::json({{"code", 5}, {"message", "not found"}}), std::nullopt,
         false},
        {"bad request", FakeResponse::error(400), std::nullopt, false},
        {"node down", FakeResponse::error(503), std::nullopt, true},
    };
    auto& c = onChain();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A new account per case, because the provider keeps one holder per address and would hand
        // back the previous case's answer.
        const std::string account = AddressService::fromMnemonic(MnemonicService::generate());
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
    // Having no node is an empty answer here, not an error, unlike the collateral holder, which
    // reports "No active node".
    EXPECT_EQ(check->state().value(), std::nullopt);
}

TEST_F(ActionTest, UnjailOutcomes) {
    auto& c = onChain();
    auto holder = c.read(unjailProvider);
    runToEnd(holder, unjailAction("w1", address));
    ASSERT_TRUE(holder->state().result);
    EXPECT_EQ(holder->state().phase, TxPhase::success);
    EXPECT_FALSE(chain.isJailed(AddressService::toValoperAddress(address)));

    // Free already: the block includes the second with the module's refusal.
    runToEnd(holder, unjailAction("w1", address));
    EXPECT_EQ(holder->state().phase, TxPhase::failed);
    EXPECT_EQ(holder->state().error,
              "failed to execute message; message index: 0: validator not jailed; cannot be "
              "unjailed");
    // Looks at the latest broadcast, so it shows that the second unjail was sent too and was
    // refused by the block, not before it.
    EXPECT_EQ(messagesInLastBroadcast("/cosmos.slashing.v1beta1.MsgUnjail"), 1u);

    runToEnd(holder, unjailAction("missing", address));
    EXPECT_EQ(holder->state().error, "Exception: Mnemonic not found");
    EXPECT_FALSE(holder->state().result);
    holder->clear();
    EXPECT_FALSE(holder->state().error);
}

}  // namespace
}  // namespace lirma
