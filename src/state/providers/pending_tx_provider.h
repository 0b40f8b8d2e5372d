// The wallet's own signed transactions until they settle, and the watch that settles them.
//
// Every transaction is recorded (PendingTxRepository) before it is sent, and stays pending until
// its hash is found in a block (included, with the block's code, height and log) or it is
// certainly not coming (dropped): not found by its hash while the account's committed sequence
// has moved past it, or not found for `dropAfter` with the sequence still free. Nothing else ends
// it: a lost answer, a failing node or a restart leave it pending, and records left over from
// the last run are followed again from the start.
//
// The hash is asked on the active node; when that one gives no answer, on the other online
// nodes. An inclusion makes every view the transaction changed read again (the signer's balances
// and history, the recipient's, and what the kind touches).
//
// The drop by time also waits for `dropAfterBlocks` blocks, counted on the node's status height
// from the first look (a node that gives no height leaves the time alone to decide).
//
// The tracker is also the broadcast service's ledger: the next signature of an account goes over
// every sequence its pending transactions hold.
//
//   auto tracker = container.read(pendingTxTrackerProvider);
//   sub = tracker->listen([hash](const PendingTxsState& s) { if (s.endOf(hash)) ... });
#pragma once

#include "core/task.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/network/node_client.h"
#include "core/transaction/pending_ledger.h"
#include "data/models/pending_tx_model.h"
#include "data/models/tx_history_model.h"
#include "state/provider_container.h"

class QTimer;

namespace lirma {

class NodeManager;
class PendingTxRepository;

// How a followed transaction ended.
struct PendingTxEnd {
    enum class Kind { included, dropped };
    Kind kind = Kind::included;
    // For an inclusion the block's verdict (code, height, log); for a drop only the hash.
    BroadcastResult result;
};

struct PendingTxsState {
    // Still open, oldest signature first.
    std::vector<PendingTxModel> pending;
    // Ended while the wallet ran, by hash.
    std::map<std::string, PendingTxEnd> ended;

    const PendingTxEnd* endOf(const std::string& hash) const {
        auto it = ended.find(hash);
        return it == ended.end() ? nullptr : &it->second;
    }
    // The open ones of one signer, oldest first.
    std::vector<PendingTxModel> pendingOf(const std::string& address) const;
};

struct PendingTxTiming {
    // A block is seen within this of being committed.
    std::chrono::milliseconds pollInterval{250};
    // A transaction not found this long after its signature, and this many blocks after the
    // wallet first looked for it, its sequence still free, is not coming (a mempool that forgot
    // it). Both must have passed: on a chain of fast blocks the time is the longer wait, on one
    // of slow blocks the blocks are.
    std::chrono::milliseconds dropAfter{std::chrono::minutes(2)};
    std::int64_t dropAfterBlocks = 20;
};

class PendingTxTracker : public StateNotifier<PendingTxsState>, public PendingLedger {
public:
    // Milliseconds since the Unix epoch.
    using Clock = std::function<std::int64_t()>;

    // Takes up the records `repository` holds at once. `container` (may be null) is where the
    // views an inclusion changed are dropped; it outlives the tracker.
    PendingTxTracker(std::shared_ptr<PendingTxRepository> repository,
                     std::shared_ptr<NodeManager> manager, ProviderContainer* container,
                     PendingTxTiming timing = {}, Clock clock = {});
    ~PendingTxTracker() override;

    // PendingLedger
    std::optional<std::uint64_t> highestPendingSequence(const std::string& address) override;
    bool holdsSequence(const std::string& address, std::uint64_t sequence) override;
    void prepare(const std::string& address) override;
    void recordSigned(const SignedTxFacts& facts) override;
    void recordRefused(const std::string& hash) override;

    // One round of look-ups over every open transaction (the timer runs one every poll
    // interval while any is open). A round asked for while one runs returns at once.
    QCoro::Task<> checkNow();

private:
    void onDispose() override;
    void schedule();
    void publish();
    void end(const PendingTxModel& record, PendingTxEnd how);
    // The nodes a hash is asked on, in order: the active node, then the other online nodes that
    // are not lagging.
    std::vector<std::shared_ptr<NodeClient>> lookUpOrder() const;
    // Whether `record`, not known to `client`, may still come: not when the account's committed
    // sequence there has passed it, or when it has waited `dropAfter` and `dropAfterBlocks`;
    // nothing when the node would not say.
    QCoro::Task<std::optional<bool>> mayStillCome(PendingTxModel record,
                                                  std::shared_ptr<NodeClient> client);

    std::shared_ptr<PendingTxRepository> repository_;
    std::shared_ptr<NodeManager> manager_;
    ProviderContainer* container_;
    PendingTxTiming timing_;
    Clock clock_;
    std::unique_ptr<QTimer> timer_;
    // What is known now; published at once, or (for a new record) on the next turn of the loop.
    PendingTxsState current_;
    std::unique_ptr<QTimer> publishSoon_;
    bool checking_ = false;
    // The chain's height when the wallet first looked for a transaction, by hash.
    std::map<std::string, std::int64_t> firstHeight_;
    // The highest sequence included this session per signer: the account query may answer from
    // a block before it for a while.
    std::map<std::string, std::uint64_t> includedFloor_;
};

// What `address`'s pending transfers and deposits are taking from its spendable balance once they
// are in a block (the balance shown stays the chain's until then).
Amount pendingOutgoing(const PendingTxsState& tracked, const std::string& address);
// `address`'s pending transactions as history entries (marked pending), newest first.
std::vector<TxHistoryItem> pendingHistoryItems(const PendingTxsState& tracked,
                                               const std::string& address);

// Drops what an included transaction changed, as its kind says.
void invalidateAfterInclusion(ProviderContainer& container, const PendingTxModel& record);

// Built on the wallet store's database; in memory when no wallet store was opened.
extern const Provider<PendingTxRepository> pendingTxRepositoryProvider;
extern const Provider<PendingTxTiming> pendingTxTimingProvider;
extern const Provider<PendingTxTracker> pendingTxTrackerProvider;

}  // namespace lirma
