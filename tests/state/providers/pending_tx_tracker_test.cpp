// Transactions on a chain with a real chain's clock: accepted ones wait in the mempool until the
// test ends the block, answers get lost on their way back, and the wallet has to find out by
// the hash what happened.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/crypto/address_service.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/tx_builder.h"
#include "data/repositories/pending_tx_repository.h"
#include "state/providers/balance_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/tx_history_provider.h"
#include "support/simulated_chain.h"
#include "support/state_fixture.h"

namespace lirma {
namespace {

using test::FakeResponse;
using test::waitUntil;

const std::string kTxsPath = "/chain-api/cosmos/tx/v1beta1/txs";

class PendingTxTest : public test::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        phrase = MnemonicService::generate();
        address = AddressService::fromMnemonic(phrase);
        test::awaitTask(storage->saveMnemonic("w1", phrase));
        chain.addAccount(address, 10'000'000'000);
        chain.addAccount(bob, 0);
        chain.instantBlocks = false;
        manager = std::make_shared<NodeManager>(chain.hosts(), chain.port());
        // A broadcast that hangs ends soon.
        RequestDeadlines deadlines;
        deadlines.broadcast = std::chrono::milliseconds(500);
        manager->setRequestDeadlines(deadlines);
        manager->init({});
    }

    ProviderContainer& wallet() {
        return container({nodeManagerProvider.overrideWithValue(manager),
                          pendingTxTimingProvider.overrideWithValue(timing)});
    }
    // A fresh run of the wallet on the same stores (after a kill).
    std::unique_ptr<ProviderContainer> restart() {
        return std::make_unique<ProviderContainer>(
            std::vector<Override>{walletRepositoryProvider.overrideWithValue(wallets),
                                  nodeRepositoryProvider.overrideWithValue(nodes),
                                  secureStorageProvider.overrideWithValue(storage),
                                  nodeManagerProvider.overrideWithValue(manager),
                                  pendingTxTimingProvider.overrideWithValue(timing)});
    }

    // The chain answers the broadcast, then the connection drops before the wallet reads it.
    void loseBroadcastAnswers() {
        chain.setFault("POST", kTxsPath,
                       [](FakeResponse) { return FakeResponse::dropConnection(); });
    }
    // The one transaction in the mempool is gone from it (a node restarted, a full mempool): it
    // never enters a block, and with its answer lost the wallet cannot know that.
    void evictTheOnePending() {
        ASSERT_EQ(chain.pendingCount(), 1u);
        ASSERT_TRUE(chain.evictTransaction(chain.pendingHashes().front()));
    }
    std::size_t paymentsToBob() const {
        std::size_t count = 0;
        for (const auto& tx : chain.transactions()) {
            if (tx.code == 0 && tx.tx.dump().find(bob) != std::string::npos) ++count;
        }
        return count;
    }
    static bool settled(const std::shared_ptr<TxActionNotifier>& holder) {
        return holder->state().phase != TxPhase::pending;
    }

    test::SimulatedChain chain;
    std::shared_ptr<NodeManager> manager;
    std::shared_ptr<PendingTxTiming> timing = std::make_shared<PendingTxTiming>(
        PendingTxTiming{std::chrono::milliseconds(20), std::chrono::minutes(2), 20});
    std::string phrase;
    std::string address;
    const std::string bob = AddressService::fromMnemonic(MnemonicService::generate());
};

// Whatever way the check's answer goes missing or comes back ambiguous (lost, the same bytes
// already in the mempool, a sequence refusal showing a copy got in first), the transfer is
// pending, never failed, offers no retry, and ends "confirmed" in the block that includes it:
// one payment.
TEST_F(PendingTxTest, AnAnswerThatMayHideAcceptanceEndsInItsBlockAndPaysOnce) {
    const auto mismatch = [](FakeResponse) {
        return FakeResponse::json(
            {{"tx_response",
              {{"code", 32},
               {"raw_log",
                "account sequence mismatch, expected 1, got 0: incorrect account sequence"}}}});
    };
    const auto inMempool = [](FakeResponse) {
        return FakeResponse::json(
            {{"tx_response", {{"code", 19}, {"raw_log", "tx already in mempool"}}}});
    };
    // (the sequence refusal first: it names the account's first sequence)
    const std::vector<std::pair<const char*, test::SimulatedChain::Fault>> faults = {
        {"code 32 naming ours + 1", mismatch},
        {"lost", [](FakeResponse) { return FakeResponse::dropConnection(); }},
        {"code 19", inMempool},
        {"accepted", [](FakeResponse answer) { return answer; }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        chain.setFault("POST", kTxsPath, fault);
        auto& c = wallet();
        auto sender = c.read(sendProvider);
        const std::size_t before = paymentsToBob();
        auto balanceHolder = c.read(walletBalanceProvider(address));
        test::awaitTask(sender->run(sendAction("w1", address, bob, "1500000000")));
        ASSERT_EQ(sender->state().phase, TxPhase::pending) << sender->state().error.value_or("");
        EXPECT_FALSE(sender->state().canRetry());
        const std::string hash = sender->state().result->txhash;
        ASSERT_EQ(hash.size(), 64u);
        // Nothing is read again before the block: the chain shows nothing new yet.
        test::waitFor(100);
        EXPECT_EQ(sender->state().phase, TxPhase::pending);
        EXPECT_EQ(c.read(walletBalanceProvider(address)).get(), balanceHolder.get());

        chain.produceBlock();
        ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
        EXPECT_EQ(sender->state().phase, TxPhase::success);
        EXPECT_EQ(sender->state().result->height, chain.height());
        EXPECT_EQ(sender->state().result->txhash, hash);
        EXPECT_EQ(paymentsToBob(), before + 1);
        EXPECT_NE(c.read(walletBalanceProvider(address)).get(), balanceHolder.get());
        EXPECT_TRUE(c.read(pendingTxTrackerProvider)->state().pending.empty());
        chain.clearFault("POST", kTxsPath);
    }
}

// The chain's own fault: the transfer is accepted and its connection closes without an answer,
// once (the network layer sends the same bytes again and the mempool answers the copy with
// code 19) or twice (nothing comes back at all). Either way it is pending, then confirmed, and
// paid once.
TEST_F(PendingTxTest, ALostAnswerAndTheNetworkLayersCopyPayOnce) {
    auto& c = wallet();
    auto sender = c.read(sendProvider);
    for (const int lost : {1, 2}) {
        SCOPED_TRACE(lost);
        const std::size_t before = paymentsToBob();
        chain.loseBroadcastAnswers(test::SimulatedChain::LostAnswer::drop, lost);
        test::awaitTask(sender->run(sendAction("w1", address, bob, "1500000000")));
        ASSERT_EQ(sender->state().phase, TxPhase::pending) << sender->state().error.value_or("");
        EXPECT_FALSE(sender->state().canRetry());
        chain.produceBlock();
        ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
        EXPECT_EQ(sender->state().phase, TxPhase::success) << sender->state().error.value_or("");
        EXPECT_EQ(paymentsToBob(), before + 1);
    }
    EXPECT_EQ(chain.account(bob).balance, Amount(3'000'000'000));
}

// Two transfers and a vote within one block are each signed over the one before, all pending
// until the block, and all included in it, in order.
TEST_F(PendingTxTest, BackToBackTransactionsAreAllIncludedInOrder) {
    chain.addProposal({.id = 7, .title = "Raise the epoch length", .proposer = bob});
    auto& c = wallet();
    auto sender = c.read(sendProvider);
    auto voter = c.read(voteProvider);
    test::awaitTask(sender->run(sendAction("w1", address, bob, "1000000000")));
    const std::string first = sender->state().result->txhash;
    test::awaitTask(sender->run(sendAction("w1", address, bob, "2000000000")));
    const std::string second = sender->state().result->txhash;
    test::awaitTask(voter->run(voteAction("w1", address, VoteOption::yes, 7)));
    EXPECT_EQ(sender->state().phase, TxPhase::pending);
    EXPECT_EQ(voter->state().phase, TxPhase::pending);
    auto tracker = c.read(pendingTxTrackerProvider);
    // (a new record is published a moment after its broadcast left)
    ASSERT_TRUE(waitUntil([&] { return tracker->state().pendingOf(address).size() == 3u; }));
    const auto pending = tracker->state().pendingOf(address);
    EXPECT_EQ(pending[0].sequence, 0u);
    EXPECT_EQ(pending[1].sequence, 1u);
    EXPECT_EQ(pending[2].sequence, 2u);
    EXPECT_EQ(pending[0].hash, first);

    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(sender) && settled(voter); }));
    EXPECT_EQ(sender->state().phase, TxPhase::success);
    EXPECT_EQ(voter->state().phase, TxPhase::success);
    const auto& txs = chain.transactions();
    ASSERT_GE(txs.size(), 3u);
    EXPECT_EQ(txs[txs.size() - 3].hash, first);
    EXPECT_EQ(txs[txs.size() - 2].hash, second);
    for (std::size_t i = txs.size() - 3; i < txs.size(); ++i) {
        EXPECT_EQ(txs[i].code, 0) << txs[i].rawLog;
        EXPECT_EQ(txs[i].height, chain.height());
    }
    EXPECT_EQ(chain.account(address).sequence, 3u);
    EXPECT_EQ(chain.account(bob).balance, Amount(3'000'000'000));

    // The next one, after the block, follows on from the chain.
    test::awaitTask(sender->run(sendAction("w1", address, bob, "1")));
    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
    EXPECT_EQ(sender->state().phase, TxPhase::success) << sender->state().error.value_or("");
}

// Two transfers within one block that together spend more than the balance both pass the check;
// the block pays the first and refuses the second, which still used its sequence: the next
// transfer signs on from there.
TEST_F(PendingTxTest, TwoTransfersThatOverspendInOneBlockPayTheFirstOnly) {
    auto& c = wallet();
    auto sender = c.read(sendProvider);
    test::awaitTask(sender->run(sendAction("w1", address, bob, "6000000000")));
    const std::string first = sender->state().result->txhash;
    test::awaitTask(sender->run(sendAction("w1", address, bob, "6000000000")));
    ASSERT_EQ(sender->state().phase, TxPhase::pending) << "both pass the check";
    ASSERT_EQ(chain.pendingCount(), 2u);

    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
    EXPECT_EQ(sender->state().phase, TxPhase::failed);
    EXPECT_EQ(sender->state().result->code, 5);
    EXPECT_EQ(sender->state().result->height, chain.height());
    EXPECT_EQ(chain.findTx(first)->code, 0);
    EXPECT_EQ(chain.account(bob).balance, Amount(6'000'000'000));
    EXPECT_EQ(chain.account(address).sequence, 2u);

    test::awaitTask(sender->run(sendAction("w1", address, bob, "1")));
    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
    EXPECT_EQ(sender->state().phase, TxPhase::success) << sender->state().error.value_or("");
    EXPECT_EQ(chain.account(bob).balance, Amount(6'000'000'001));
}

// A transaction included with a non-zero code failed in that block, with the block's log.
TEST_F(PendingTxTest, AFailureInTheBlockIsCertainAndNamesTheBlock) {
    chain.addValidator(AddressService::toValoperAddress(address), false);
    auto& c = wallet();
    auto holder = c.read(unjailProvider);
    test::awaitTask(holder->run(unjailAction("w1", address)));
    ASSERT_EQ(holder->state().phase, TxPhase::pending);
    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(holder); }));
    EXPECT_EQ(holder->state().phase, TxPhase::failed);
    EXPECT_TRUE(holder->state().canRetry());
    EXPECT_FALSE(holder->state().notReceived);
    EXPECT_EQ(holder->state().result->height, chain.height());
    EXPECT_NE(holder->state().result->code, 0);
    EXPECT_NE(holder->state().error->find("not jailed"), std::string::npos);
}

// A transaction that never reached a block ends "not received" once it cannot come any more:
// at once when the account's committed sequence has moved past it, else after the limit. Only
// then may it be sent again.
TEST_F(PendingTxTest, ATransactionThatNeverArrivesEndsNotReceivedOnlyThen) {
    timing->dropAfter = std::chrono::milliseconds(600);
    timing->dropAfterBlocks = 2;
    auto& c = wallet();
    auto sender = c.read(sendProvider);
    loseBroadcastAnswers();
    QElapsedTimer clock;
    clock.start();
    test::awaitTask(sender->run(sendAction("w1", address, bob, "1")));
    ASSERT_EQ(sender->state().phase, TxPhase::pending);
    evictTheOnePending();
    test::waitFor(100);  // the first look
    chain.produceBlock();
    chain.produceBlock();
    test::waitFor(300);
    EXPECT_EQ(sender->state().phase, TxPhase::pending) << "dropped while it could still come";
    ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_EQ(sender->state().phase, TxPhase::failed);
    EXPECT_TRUE(sender->state().notReceived);
    EXPECT_EQ(sender->state().error, notReceivedText());
    EXPECT_TRUE(sender->state().canRetry());
    EXPECT_EQ(paymentsToBob(), 0u);

    // The same, but another signature of this account (another device) takes the sequence:
    // that ends it without waiting for the limit.
    timing->dropAfter = std::chrono::minutes(2);
    auto again = restart();
    auto second = again->read(sendProvider);
    test::awaitTask(second->run(sendAction("w1", address, bob, "1")));
    ASSERT_EQ(second->state().phase, TxPhase::pending);
    evictTheOnePending();
    const SecretBytes key = HDKeyService::derivePrivateKey(phrase);
    const std::string elsewhere = TxBuilder::buildAndSign(
        chain.account(address).accountNumber, MsgSend(address, bob, "nlirma", "5"), key,
        HDKeyService::publicKeyOf(key), chain.account(address).sequence);
    chain.clearFault("POST", kTxsPath);
    ASSERT_EQ(test::awaitTask(manager->client()->broadcastTx(elsewhere)).code, 0);
    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(second); }, 5000));
    EXPECT_TRUE(second->state().notReceived);
}

// A transaction the mempool holds back stays pending through the blocks that leave it out, and
// is confirmed in the one that takes it; one the mempool evicts ends "not received" once the
// limit has passed, and only then offers Retry.
TEST_F(PendingTxTest, HeldWaitsForItsBlockAndEvictedEndsNotReceived) {
    timing->dropAfter = std::chrono::milliseconds(300);
    timing->dropAfterBlocks = 3;
    auto& c = wallet();
    auto sender = c.read(sendProvider);
    test::awaitTask(sender->run(sendAction("w1", address, bob, "100")));
    const std::string held = sender->state().result->txhash;
    ASSERT_TRUE(chain.holdTransaction(held, 2));
    test::waitFor(100);  // the first look
    chain.produceBlock();
    chain.produceBlock();
    test::waitFor(500);  // past the time, not the blocks: it may still be in a mempool
    EXPECT_EQ(sender->state().phase, TxPhase::pending);
    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
    EXPECT_EQ(sender->state().phase, TxPhase::success) << sender->state().error.value_or("");

    test::awaitTask(sender->run(sendAction("w1", address, bob, "200")));
    const std::string evicted = sender->state().result->txhash;
    ASSERT_TRUE(chain.evictTransaction(evicted));
    test::waitFor(100);  // the first look
    chain.produceBlock();
    chain.produceBlock();
    test::waitFor(400);
    EXPECT_EQ(sender->state().phase, TxPhase::pending) << "dropped before its blocks had passed";
    EXPECT_FALSE(sender->state().canRetry());
    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
    EXPECT_TRUE(sender->state().notReceived);
    EXPECT_TRUE(sender->state().canRetry());
    EXPECT_EQ(chain.account(bob).balance, Amount(100));
}

// When the active node stops answering, the hash is asked on another online node.
TEST_F(PendingTxTest, TheHashIsAskedOnAnotherNodeWhenTheActiveOneFails) {
    test::SimulatedChain two(2);
    two.addAccount(address, 10'000'000'000);
    two.instantBlocks = false;
    auto both = std::make_shared<NodeManager>(two.hosts(), two.port());
    both->init({});
    test::awaitTask(both->performFullScan());
    auto c = std::make_unique<ProviderContainer>(
        std::vector<Override>{walletRepositoryProvider.overrideWithValue(wallets),
                              nodeRepositoryProvider.overrideWithValue(nodes),
                              secureStorageProvider.overrideWithValue(storage),
                              nodeManagerProvider.overrideWithValue(both),
                              pendingTxTimingProvider.overrideWithValue(timing)});
    auto sender = c->read(sendProvider);
    test::awaitTask(sender->run(sendAction("w1", address, bob, "100")));
    ASSERT_EQ(sender->state().phase, TxPhase::pending);
    const std::string activeUrl = both->client()->nodeUrl();
    std::size_t refused = 0;
    for (std::size_t i = 0; i < two.nodeCount(); ++i) {
        if (two.node(i).url() != activeUrl) continue;
        two.node(i).refuse();
        ++refused;
    }
    ASSERT_EQ(refused, 1u);
    two.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return settled(sender); }));
    EXPECT_EQ(sender->state().phase, TxPhase::success) << sender->state().error.value_or("");
}

// The record is on disk before the broadcast leaves: a run killed right after it finds the
// transaction pending at its next start and follows it to its block.
TEST_F(PendingTxTest, ARestartFollowsWhatTheLastRunLeftPending) {
    std::size_t recordsWhenPosted = 0;
    auto first = restart();
    auto repository = first->read(pendingTxRepositoryProvider);
    chain.setFault("POST", kTxsPath, [&](FakeResponse) {
        recordsWhenPosted = PendingTxRepository(boxes).all().size();
        return FakeResponse::hangForever();
    });
    auto sender = first->read(sendProvider);
    test::awaitTask(sender->run(sendAction("w1", address, bob, "700")));
    ASSERT_EQ(sender->state().phase, TxPhase::pending);
    const std::string hash = sender->state().result->txhash;
    EXPECT_EQ(recordsWhenPosted, 1u);
    sender.reset();
    repository.reset();
    first.reset();  // the run ends without seeing the block

    chain.clearFault("POST", kTxsPath);
    auto second = restart();
    auto tracker = second->read(pendingTxTrackerProvider);
    ASSERT_EQ(tracker->state().pending.size(), 1u);
    EXPECT_EQ(tracker->state().pending[0].hash, hash);
    EXPECT_EQ(tracker->state().pending[0].amountNlirma, "700");
    EXPECT_EQ(tracker->state().pending[0].counterparty, bob);
    chain.produceBlock();
    ASSERT_TRUE(waitUntil([&] { return tracker->state().endOf(hash) != nullptr; }));
    EXPECT_EQ(tracker->state().endOf(hash)->kind, PendingTxEnd::Kind::included);
    EXPECT_TRUE(PendingTxRepository(boxes).all().empty());
    EXPECT_EQ(chain.account(bob).balance, Amount(700));
}

}  // namespace
}  // namespace lirma
