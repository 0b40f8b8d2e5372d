// The wallet's broadcast service and node manager against a simulated chain served by several
// nodes on loopback: what the chain accepts changes its state and is read back by the wallet's
// readers; what it refuses comes back with the chain's code; a node that dies is left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest/QTest>

#include "core/crypto/address_service.h"
#include "core/crypto/hd_key_service.h"
#include "core/errors.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "core/transaction/msg_grant.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/msg_vote.h"
#include "core/transaction/tx_builder.h"
#include "data/repositories/balance_repository.h"
#include "data/repositories/chain_queries.h"
#include "support/await_task.h"
#include "support/event_wait.h"
#include "support/simulated_chain.h"

using namespace lirma;
using namespace lirma::test;
using namespace std::chrono_literals;

namespace {

// The declaration order matters: members are initialised in the order they are declared, and the
// address is computed from the phrase, so the phrase has to come first.
struct Wallet {
    // Const: handing a plain phrase to the broadcast service wipes it, and the tests use each
    // wallet's phrase again.
    const std::string phrase;
    std::string address;
    explicit Wallet(std::string words)
        : phrase(std::move(words)), address(AddressService::fromMnemonic(phrase)) {}
};

// Each copy is followed by a space, so the last part joins on without further care: 23 times
// "abandon" plus "art" gives a phrase of 24 words. The last word is passed separately because in a
// BIP-39 phrase it carries the checksum and so cannot simply repeat the others.
std::string repeat(const std::string& words, int times, const std::string& last) {
    std::string phrase;
    for (int i = 0; i < times; ++i) phrase += words + " ";
    return phrase + last;
}

// GoogleTest builds a new fixture for each test, so every test starts from the same balances,
// sequence 0 and a jailed validator, whatever the others did. The members depend on one another in
// declaration order: the manager is made from the chain's hosts and the service from the manager,
// and destruction runs the other way round.
class SimulatedChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Account number 0 is left out of the sign document the chain rebuilds.
        chain.addAccount(alice.address, 10'000'000'000, 0);
        // Bob's account number is not zero, so a transaction signed by him covers the case that
        // alice's transactions, with number 0, cannot.
        chain.addAccount(bob.address, 2'000'000'000, 17);
        chain.addAccount(mallory.address, 1'000'000, 18);
        // The validator starts jailed so that the unjail operation has something to undo.
        chain.addValidator(aliceValoper, true);
        chain.addProposal({.id = 7, .title = "Raise the epoch length", .proposer = bob.address});
        // Status 3 is read back as passed. This proposal is there to be left out when the readers
        // ask for those in the voting period.
        chain.addProposal({.id = 8, .title = "Closed", .status = 3});
        // The built-in nodes are the chain's nodes, reached in proxy mode.
        manager = std::make_shared<NodeManager>(chain.hosts(), chain.port());
        manager->init({});
        service = std::make_unique<BroadcastService>(*manager);
    }

    using Operation = std::function<QCoro::Task<BroadcastResult>()>;

    // The six operations of the wallet, from alice's account.
    std::vector<std::pair<std::string, Operation>> operations() {
        // The lambdas outlive this call, so they copy the addresses and the phrase and hold a
        // reference only to the service, which the fixture owns. The copied phrase stays const
        // inside the lambda, so every call finds it whole.
        BroadcastService& s = *service;
        const std::string a = alice.address, p = alice.phrase, b = bob.address;
        // The order is part of the contract. The withdrawal needs the collateral of the deposit
        // before it, the balances expected after each step build on the earlier steps, and the
        // tests address transactions by position, the grant being number 3 counted from zero.
        return {
            {"send", [&s, a, b, p] { return s.send(a, b, "1500000000", p); }},
            {"vote", [&s, a, p] { return s.vote(a, p, 7, VoteOption::noWithVeto); }},
            {"unjail", [&s, a, p] { return s.unjail(a, p); }},
            {"grant", [&s, a, b, p] { return s.grantMlOpsPermissions(a, b, p); }},
            {"deposit", [&s, a, p] { return s.depositCollateral(a, "3000000000", p); }},
            {"withdraw", [&s, a, p] { return s.withdrawCollateral(a, "1000000000", p); }},
        };
    }

    // Runs the operations one after another, each awaited before the next is started, since each
    // needs the account sequence left by the one before. The first failure ends the loop, so later
    // operations do not run on a chain in an unexpected state.
    void runAllOperations() {
        for (auto& [name, operation] : operations()) {
            const BroadcastResult result = awaitTask(operation());
            ASSERT_EQ(result.code, 0) << name << ": " << result.rawLog;
        }
    }

    // Three nodes serve one chain state, which lets a test lose one node and go on through
    // another, or post to each of them directly.
    SimulatedChain chain{3};
    Wallet alice{repeat("abandon", 23, "art")};
    Wallet bob{repeat("zoo", 23, "vote")};
    // Two rounds of eight words and a last eight with a different ending again make 24 words.
    Wallet mallory{repeat("legal winner thank year wave sausage worth useful", 2,
                          "legal winner thank year wave sausage worth title")};
    // Computed from alice's address, so it has to be declared after her wallet.
    std::string aliceValoper = AddressService::toValoperAddress(alice.address);
    std::shared_ptr<NodeManager> manager;
    std::unique_ptr<BroadcastService> service;
};

// Each operation is followed at once by its own check, because the expected balances hold only at
// that point in the sequence.
TEST_F(SimulatedChainTest, EveryOperationIsAcceptedAndChangesTheChain) {
    // Keyed by the names that operations() gives. The look-up below uses at(), so an operation
    // added without a check throws instead of passing unnoticed.
    const std::map<std::string, std::function<void()>> checks = {
        {"send",
         [&] {
             // 10,000,000,000 less the 1,500,000,000 sent leaves exactly 8,500,000,000, so no fee
             // is taken from the sender.
             EXPECT_EQ(chain.account(alice.address).balance, Amount(8'500'000'000));
             EXPECT_EQ(chain.account(bob.address).balance, Amount(3'500'000'000));
         }},
        {"vote", [&] { EXPECT_EQ(chain.proposal(7).votes.at(alice.address), 4); }},
        {"unjail", [&] { EXPECT_FALSE(chain.isJailed(aliceValoper)); }},
        {"grant",
         [&] {
             // The count and the set below are needed together: the set alone would hide a type
             // granted twice, and the count alone would hide a wrong type.
             ASSERT_EQ(chain.grants().size(), kMlOpsGrantTypeUrls.size());
             std::set<std::string> types;
             for (const SimGrant& grant : chain.grants()) {
                 EXPECT_EQ(grant.granter, alice.address);
                 EXPECT_EQ(grant.grantee, bob.address);
                 types.insert(grant.msgTypeUrl);
             }
             EXPECT_EQ(types, std::set<std::string>(kMlOpsGrantTypeUrls.begin(),
                                                    kMlOpsGrantTypeUrls.end()));
         }},
        {"deposit",
         [&] {
             // The send came first, so the deposit of 3,000,000,000 is taken from 8,500,000,000.
             EXPECT_EQ(chain.account(alice.address).balance, Amount(5'500'000'000));
             EXPECT_EQ(chain.account(alice.address).collateral, Amount(3'000'000'000));
         }},
        {"withdraw",
         [&] {
             const SimAccount& account = chain.account(alice.address);
             // Withdrawn collateral leaves the deposit at once, 3,000,000,000 less 1,000,000,000,
             // but waits as an unbonding entry until the next epoch instead of returning to the
             // balance.
             EXPECT_EQ(account.collateral, Amount(2'000'000'000));
             ASSERT_EQ(account.unbonding.size(), 1u);
             EXPECT_EQ(account.unbonding[0].amount, Amount(1'000'000'000));
             EXPECT_EQ(account.unbonding[0].completionEpoch, chain.epoch + 1);
         }},
    };
    // Counts alice's accepted transactions. It is both the expected sequence of her account and
    // the index of the next transaction on the chain.
    std::uint64_t sequence = 0;
    for (auto& [name, operation] : operations()) {
        // Taken before the broadcast: with instant blocks each transaction gets a block of its
        // own, one above this height.
        const std::int64_t height = chain.height();
        const BroadcastResult result = awaitTask(operation());
        ASSERT_EQ(result.code, 0) << name << ": " << result.rawLog;
        ASSERT_EQ(chain.transactions().size(), sequence + 1) << name;
        const SimTx& tx = chain.transactions().back();
        EXPECT_EQ(result.txhash, tx.hash) << name;
        EXPECT_EQ(tx.code, 0) << name << ": " << tx.rawLog;
        EXPECT_EQ(tx.height, height + 1) << name;
        // The increment happens inside the comparison, so the size check above still sees the old
        // value. For the first operation that check expects 0 + 1 transactions, and this line then
        // expects sequence 1.
        EXPECT_EQ(chain.account(alice.address).sequence, ++sequence) << name;
        checks.at(name)();
    }
    // Index 3 is the grant. All its messages travel in one transaction, so the whole set of
    // permissions uses up a single sequence number.
    EXPECT_EQ(chain.transactions()[3].messageTypes.size(), 27u);

    // An account with a non-zero account number signs it into the document; a memo travels in
    // the signed body and the chain keeps it.
    const BroadcastResult back = awaitTask(service->send(
        bob.address, alice.address, "250", bob.phrase, "deposit ref 104729 \xc3\xa9"));
    EXPECT_EQ(back.code, 0) << back.rawLog;
    // The last two bytes are one UTF-8 character, which shows that a memo outside ASCII survives
    // signing, transport and storage unchanged.
    EXPECT_EQ(chain.transactions().back().tx["body"]["memo"], "deposit ref 104729 \xc3\xa9");
    // One byte past the chain's limit is refused before anything is signed or sent.
    EXPECT_THROW(awaitTask(service->send(bob.address, alice.address, "1", bob.phrase,
                                         std::string(257, 'm'))),
                 LirmaException);
    // Only the first of bob's two sends counted. The one with the 257-byte memo used no sequence
    // number.
    EXPECT_EQ(chain.account(bob.address).sequence, 1u);
    // 5,500,000,000 left after the six operations, plus the 250 from bob. The 1 from the refused
    // send is absent.
    EXPECT_EQ(chain.account(alice.address).balance, Amount(5'500'000'250));
    // The exception for the long memo is a local refusal and must not count against a node.
    EXPECT_EQ(manager->errorCount(), 0);
}

// The history, balance, governance, collateral and validator readers see what the chain holds.
TEST_F(SimulatedChainTest, ReadersSeeTheChainsState) {
    runAllOperations();
    // Paid after the six operations, so it is the newest of seven transactions and is expected at
    // the head of the history.
    const SimTx& reward = chain.payVestingReward(alice.address, 900, 121);
    auto client = manager->client();

    // Runs each kind of search for one address and merges the answers as that address sees them:
    // the same transfer is a send for alice and a receive for bob.
    auto history = [&](const std::string& address) {
        TxSearchResults results;
        auto run = [&](chain::Search which) {
            return awaitTask(chain::search(client, which, address));
        };
        results.bank = run(chain::Search::bank);
        results.vesting = run(chain::Search::vesting);
        results.collateral = run(chain::Search::collateral);
        results.grants = run(chain::Search::grants);
        results.unjails = run(chain::Search::unjails);
        results.votes = run(chain::Search::votes);
        results.contracts = run(chain::Search::contracts);
        // None of the operations touches a contract, so this search has to come back empty rather
        // than pick up other transactions.
        EXPECT_TRUE(results.contracts.empty());
        return buildTxHistory(results, address);
    };
    const std::vector<TxHistoryItem> items = history(alice.address);
    // The history is newest first, the reverse of the order in which the operations ran.
    const std::vector<TxType> expected = {TxType::vestingReward,
                                          TxType::collateralWithdraw,
                                          TxType::collateralDeposit,
                                          TxType::grantPermissions,
                                          TxType::unjail,
                                          TxType::vote,
                                          TxType::send};
    ASSERT_EQ(items.size(), expected.size());
    // Item i belongs to transaction size - 1 - i: item 0 is transaction 6, the reward, and item 6
    // is transaction 0, the send. The size was asserted first, so the indices into the expected
    // types stay in range.
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].type, expected[i]) << i;
        EXPECT_EQ(items[i].txhash, chain.transactions()[items.size() - 1 - i].hash) << i;
        EXPECT_EQ(items[i].height, chain.transactions()[items.size() - 1 - i].height) << i;
        EXPECT_TRUE(items[i].success) << i;
    }
    EXPECT_EQ(items[0].amount, Amount(900));
    EXPECT_EQ(items[0].epochIndex, 121);
    EXPECT_EQ(items[1].amount, Amount(1'000'000'000));
    EXPECT_EQ(items[3].to, bob.address);
    // An unjail is shown under the validator address, not under the account that signed it.
    EXPECT_EQ(items[4].from, aliceValoper);
    // A vote has no recipient, so the history puts the proposal in this field and the chosen
    // option in the memo.
    EXPECT_EQ(items[5].to, "Proposal #7");
    EXPECT_EQ(items[5].memo, "VOTE_OPTION_NO_WITH_VETO");
    EXPECT_EQ(items[6].amount, Amount(1'500'000'000));

    const std::vector<TxHistoryItem> bobs = history(bob.address);
    // Bob is also the grantee of alice's permissions, yet only the transfer appears: a grant
    // belongs to the history of the granter.
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs[0].type, TxType::receive);
    EXPECT_EQ(bobs[0].from, alice.address);

    const auto lookup = awaitTask(client->getTxByHash(reward.hash));
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->txhash, reward.hash);
    // An unknown hash gives an empty result, not an exception.
    EXPECT_FALSE(awaitTask(client->getTxByHash("00FF")));

    // 10,000,000,000 less 1,500,000,000 sent and 3,000,000,000 deposited. Neither the
    // 1,000,000,000 still unbonding nor the reward of 900 is spendable.
    EXPECT_EQ(awaitTask(chain::spendableBalance(client, alice.address)), Amount(5'500'000'000));
    EXPECT_EQ(awaitTask(chain::vesting(client, alice.address)), Amount(900));
    // An account without vesting reads as zero, not as an error. The same holds for collateral
    // below.
    EXPECT_EQ(awaitTask(chain::vesting(client, bob.address)), Amount(0));
    EXPECT_EQ(awaitTask(chain::collateral(client, alice.address)), Amount(2'000'000'000));
    EXPECT_EQ(awaitTask(chain::collateral(client, bob.address)), Amount(0));
    const auto unbonding = awaitTask(chain::unbonding(client, alice.address));
    ASSERT_EQ(unbonding.size(), 1u);
    EXPECT_EQ(unbonding[0].completionEpoch, 121);
    const auto validator = awaitTask(chain::validatorInfo(client, aliceValoper));
    ASSERT_TRUE(validator);
    EXPECT_FALSE(validator->jailed);
    EXPECT_FALSE(
        awaitTask(chain::validatorInfo(client, AddressService::toValoperAddress(bob.address))));
    // Status 2 is the voting period, so proposal 8 is filtered out here, although the look-up by
    // its id below still finds it.
    const auto voting = awaitTask(chain::proposals(client, 2));
    ASSERT_EQ(voting.size(), 1u);
    EXPECT_EQ(voting[0].id, "7");
    EXPECT_EQ(voting[0].status, "PROPOSAL_STATUS_VOTING_PERIOD");
    EXPECT_EQ(awaitTask(chain::proposal(client, "8"))->status, "PROPOSAL_STATUS_PASSED");
    EXPECT_FALSE(awaitTask(chain::proposal(client, "99")));
}

// What the chain refuses comes back as a result with its code and log, and changes nothing.
TEST_F(SimulatedChainTest, RefusalsCarryTheChainsCodeAndChangeNothing) {
    // Moves alice's sequence to 1. Without this accepted send, a transaction signed with sequence
    // 0 would not be stale.
    ASSERT_EQ(awaitTask(service->send(alice.address, bob.address, "1", alice.phrase)).code, 0);
    // The log is a fragment that the chain's answer has to contain, not the full text.
    struct Case {
        const char* name;
        std::function<BroadcastResult()> run;
        std::int64_t code;
        std::string log;
    };
    // Because no refusal uses up a sequence number, every case starts with alice at sequence 1 and
    // none depends on the one before it.
    const std::vector<Case> cases = {
        {"foreign signer",
         [&] { return awaitTask(service->send(alice.address, bob.address, "1", mallory.phrase)); },
         8, "pubKey does not match signer address " + alice.address},
        {"stale sequence",
         [&] {
             // Signed by hand with sequence 0, since the service's own send would work from the
             // account's current state.
             const SecretBytes key = HDKeyService::derivePrivateKey(alice.phrase);
             const Bytes publicKey = HDKeyService::derivePublicKey(alice.phrase);
             const MsgVote message(7, alice.address, VoteOption::yes);
             return awaitTask(manager->client()->broadcastTx(
                 TxBuilder::buildAndSign(0, message, key, publicKey, 0)));
         },
         32, "account sequence mismatch, expected 1, got 0"},
        {"wrong account number",
         [&] {
             // Only the answers about the account are skewed. The wallet signs with the wrong
             // number, while the chain verifies against its own account number 0, as the expected
             // log shows.
             chain.skewAccountAnswers(alice.address, 3, 0);
             return awaitTask(service->depositCollateral(alice.address, "5", alice.phrase));
         },
         4, "signature verification failed; please verify account number (0), sequence (1)"},
        {"tampered signature",
         [&] {
             const SecretBytes key = HDKeyService::derivePrivateKey(alice.phrase);
             const Bytes publicKey = HDKeyService::derivePublicKey(alice.phrase);
             const MsgSend message(alice.address, bob.address, "nlirma", "1");
             // Built with the correct sequence 1, so that the signature is the only thing wrong.
             // Flipping one bit keeps the length and the encoding intact, which makes the refusal
             // come from verification and not from parsing.
             Bytes raw = fromBase64(TxBuilder::buildAndSign(0, message, key, publicKey, 1));
             raw[raw.size() - 5] ^= 0x01;  // inside the signature, the last field
             return awaitTask(manager->client()->broadcastTx(toBase64(raw)));
         },
         4, "signature verification failed"},
    };
    for (const Case& c : cases) {
        // A copy, not a reference: it has to keep the state from before the case for the
        // comparison below.
        const auto accounts = chain.accounts();
        const std::size_t included = chain.transactions().size();
        const BroadcastResult result = c.run();
        // Undoes the skew before the next case starts. For the cases that set none it changes
        // nothing.
        chain.skewAccountAnswers(alice.address, 0, 0);
        EXPECT_EQ(result.code, c.code) << c.name << ": " << result.rawLog;
        EXPECT_NE(result.rawLog.find(c.log), std::string::npos) << c.name << ": " << result.rawLog;
        EXPECT_EQ(chain.transactions().size(), included) << c.name;
        // Every account is compared, not only alice's, so an amount that reached bob or mallory
        // would show up too.
        for (const auto& [address, account] : accounts) {
            EXPECT_EQ(chain.account(address).sequence, account.sequence) << c.name;
            EXPECT_EQ(chain.account(address).balance, account.balance) << c.name;
        }
        // A refused transaction may carry a hash, but nothing can be found under it.
        EXPECT_FALSE(awaitTask(manager->client()->getTxByHash(result.txhash))) << c.name;
    }
    EXPECT_EQ(manager->errorCount(), 0) << "a refusal is an answer";

    // A message the chain cannot carry out is still included, with its code: the look-up by
    // its hash reports it.
    chain.addValidator(aliceValoper, false);
    // The validator has just been set to not jailed, so the message must fail. The service reports
    // the transaction as pending, and its outcome is read by hash afterwards.
    const BroadcastResult sent = awaitTask(service->unjail(alice.address, alice.phrase));
    EXPECT_TRUE(sent.pending);
    const std::optional<BroadcastResult> found = awaitTask(manager->client()->findTx(sent.txhash));
    ASSERT_TRUE(found);
    const BroadcastResult& unjail = *found;
    EXPECT_EQ(unjail.code, 5);
    EXPECT_NE(unjail.rawLog.find("validator not jailed"), std::string::npos) << unjail.rawLog;
    // One send and one failed unjail make 2: a transaction that is included uses up its sequence
    // number even when its message fails, unlike the refusals above.
    EXPECT_EQ(chain.account(alice.address).sequence, 2u);
    EXPECT_TRUE(chain.findTx(unjail.txhash));
    // The history search leaves out the failed unjail, although the look-up by hash finds it.
    EXPECT_TRUE(
        awaitTask(chain::search(manager->client(), chain::Search::unjails, alice.address)).empty());
}

// The active node stops between the account lookup and the broadcast: the send fails, nothing
// reaches the chain, and after the third error in a row the manager moves to another node of the
// same chain, through which the next send goes.
TEST_F(SimulatedChainTest, FailsOverWhenTheActiveNodeDiesHalfway) {
    awaitTask(manager->performFullScan());
    const auto nodes = manager->nodes();
    ASSERT_EQ(nodes.size(), chain.nodeCount());
    for (const NodeModel& node : nodes) EXPECT_TRUE(node.isHealthy()) << node.url();
    // Shows that the active node works before it is stopped, and leaves exactly one transaction to
    // count from.
    ASSERT_EQ(awaitTask(service->send(alice.address, bob.address, "10", alice.phrase)).code, 0);

    const std::string deadUrl = manager->client()->nodeUrl();
    // Finds the index of the node the manager is using now, so the test does not rely on which one
    // the scan preferred.
    std::size_t dead = 0;
    while (chain.node(dead).url() != deadUrl) ++dead;
    // The node begins to refuse connections once it has handled an account look-up, so the send
    // gets past that step and fails at the broadcast.
    chain.afterRequest = [&](std::size_t index, const RecordedRequest& request) {
        if (index == dead && request.path.find("/accounts/") != std::string::npos) {
            chain.node(dead).refuse();
        }
    };
    // The node went before the transfer could reach it: certainly not sent, and says so.
    try {
        awaitTask(service->send(alice.address, bob.address, "20", alice.phrase));
        ADD_FAILURE() << "a transfer to a node that is gone came back";
    } catch (const HttpException& error) {
        // This is what lets a caller repeat the transfer without the risk of paying twice.
        EXPECT_TRUE(error.neverSent()) << error.what();
    }
    EXPECT_EQ(chain.transactions().size(), 1u);
    // The failed send is the first of the three errors. The first balance read below leaves the
    // manager on the dead node, and the second makes it move.
    EXPECT_EQ(manager->errorCount(), 1);

    BalanceRepository balances(manager);
    awaitTask(balances.getBalance(alice.address));
    EXPECT_EQ(manager->client()->nodeUrl(), deadUrl);
    awaitTask(balances.getBalance(alice.address));
    ASSERT_NE(manager->client()->nodeUrl(), deadUrl) << "no failover after three errors";

    const BroadcastResult retry =
        awaitTask(service->send(alice.address, bob.address, "20", alice.phrase));
    EXPECT_EQ(retry.code, 0) << retry.rawLog;
    EXPECT_EQ(chain.account(alice.address).sequence, 2u);
    // 2,000,000,000 plus 10 plus 20. The failed attempt left no trace, otherwise a second 20 would
    // be included.
    EXPECT_EQ(chain.account(bob.address).balance, Amount(2'000'000'030));
    EXPECT_EQ(awaitTask(balances.getBalance(bob.address)).spendable, Amount(2'000'000'030));
    // Summed over the surviving nodes, because the test does not fix which of them takes over. The
    // dead node is left out, as its count may include the first send.
    std::size_t served = 0;
    for (std::size_t i = 0; i < chain.nodeCount(); ++i) {
        if (i != dead) served += chain.node(i).count("POST", "/chain-api/cosmos/tx/v1beta1/txs");
    }
    EXPECT_GE(served, 1u);
}

}  // namespace

// The connection faults of a real network over HTTP: the chain accepts a broadcast and its
// answer is lost (closed or never sent), and the block timer includes it all the same.
TEST_F(SimulatedChainTest, LostAnswersStillReachTheChainAndBlocksComeOnTheTimer) {
    const SecretBytes key = HDKeyService::derivePrivateKey(alice.phrase);
    const Bytes publicKey = HDKeyService::derivePublicKey(alice.phrase);
    // The sequence is passed in because the account stays at 0 until a block is made, while four
    // transactions have to be signed one after another.
    auto signedSend = [&](std::uint64_t sequence) {
        const MsgSend message(alice.address, bob.address, "nlirma", "1000");
        return TxBuilder::buildAndSign(0, message, key, publicKey, sequence);
    };
    // Requests are posted directly rather than through the service, so that the raw transport
    // error can be checked.
    QNetworkAccessManager network;
    // The transport error, and the code of the answer when one came.
    auto post = [&](std::size_t node, const std::string& tx) {
        QNetworkRequest request(QUrl(QString::fromStdString("http://" + chain.hosts()[node] + ":" +
                                                            std::to_string(chain.port()) +
                                                            "/chain-api/cosmos/tx/v1beta1/txs")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Turns an answer that never comes into a cancelled request after half a second, well
        // within the five seconds waited below.
        request.setTransferTimeout(500);
        std::unique_ptr<QNetworkReply> reply(
            network.post(request, QByteArray::fromStdString(Json{{"tx_bytes", tx}}.dump())));
        EXPECT_TRUE(test::waitUntil([&] { return reply->isFinished(); }, 5000));
        const QByteArray body = reply->readAll();
        // Parsing without exceptions: a lost answer leaves an empty body, which is reported as
        // code -1 next to the transport error.
        const Json answer = Json::parse(body.begin(), body.end(), nullptr, false);
        const std::int64_t code =
            answer.is_discarded() ? -1 : answer["tx_response"]["code"].get<std::int64_t>();
        return std::make_pair(reply->error(), code);
    };

    // Accepted transactions now stay pending until a block is made, which keeps acceptance and
    // inclusion apart.
    chain.instantBlocks = false;
    const std::int64_t start = chain.height();
    // Two drops, because Qt repeats the request once after the connection closes. Both attempts
    // must lose their answer for the error to reach the caller.
    chain.loseBroadcastAnswers(SimulatedChain::LostAnswer::drop, 2);
    EXPECT_EQ(post(0, signedSend(0)).first, QNetworkReply::RemoteHostClosedError);
    chain.loseBroadcastAnswers(SimulatedChain::LostAnswer::hang);
    EXPECT_EQ(post(1, signedSend(1)).first, QNetworkReply::OperationCanceledError);
    // One drop: Qt's network layer sends the request again on a new connection, and that copy
    // meets the mempool.
    chain.loseBroadcastAnswers(SimulatedChain::LostAnswer::drop, 1);
    // Code 19 tells that the transaction was already pending, so the repeated request did not add
    // it a second time.
    EXPECT_EQ(post(2, signedSend(2)), std::make_pair(QNetworkReply::NoError, std::int64_t{19}));
    EXPECT_EQ(post(0, signedSend(3)), std::make_pair(QNetworkReply::NoError, std::int64_t{0}));
    // Sequences 0 to 3 are all waiting, although only the last post was answered with code 0.
    EXPECT_EQ(chain.pendingCount(), 4u);
    EXPECT_EQ(chain.account(alice.address).sequence, 0u) << "before the block";

    chain.startBlocks(300ms);
    // Waits for the state rather than for a fixed time. Sequence 4 means that all four
    // transactions have been included.
    ASSERT_TRUE(test::waitUntil([&] { return chain.account(alice.address).sequence == 4; }, 3000));
    // Four transfers of 1,000 each. A transaction carried out twice because of a repeated request
    // would raise this.
    EXPECT_EQ(chain.account(bob.address).balance, Amount(2'000'004'000));
    // Only a rise is checked, since the number of blocks the timer makes before the wait ends is
    // not fixed.
    EXPECT_GT(chain.height(), start);

    chain.stopBlocks();
    // Stopping the timer does not bring instant blocks back.
    EXPECT_FALSE(chain.instantBlocks) << "blocks by hand from now on";
}
