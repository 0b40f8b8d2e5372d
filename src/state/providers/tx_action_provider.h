// One holder for every transaction the wallet signs (send, vote, collateral, grant, unjail): it
// starts the signer's account query, reads the signing phrase, runs the transaction's
// build-and-broadcast step, and publishes where the transaction stands. A transaction that may
// be on its way is `pending` and followed by its hash (PendingTxTracker) to its block or to its
// drop; only a certain failure is `failed`. When its block includes it, what it changed is read
// again by every screen (the tracker drops those views).
//
//   auto sender = container.read(sendProvider);
//   co_await sender->run(sendAction(wallet.id(), wallet.address(), to, amountNlirma));
//   // phase: pending (on its way), then success (confirmed in result->height) or failed
#pragma once

#include "core/task.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/network/node_client.h"
#include "core/transaction/msg_vote.h"
#include "state/provider_container.h"

namespace lirma {

class BroadcastService;
class NodeManager;
class PendingTxTracker;
class SecureStorageService;

// `pending`: sent, or possibly sent (an answer lost), and not in a block yet; never a failure.
enum class TxPhase { idle, signing, broadcasting, pending, success, failed };

// `pending` carries the hash being followed; `success` carries the block's result (code 0, its
// height); `failed` carries the text to show, and the result too when the chain refused the
// transaction (at its check: height 0; in a block: the block's code, height and log).
// `notReceived` marks a failure where the transaction was dropped without reaching a block.
struct TxActionState {
    TxPhase phase = TxPhase::idle;
    std::optional<std::string> error;
    std::optional<BroadcastResult> result;
    bool notReceived = false;

    bool inFlight() const { return phase == TxPhase::signing || phase == TxPhase::broadcasting; }
    bool finished() const { return phase == TxPhase::success || phase == TxPhase::failed; }
    // Only a certain failure may be sent again: while pending it may still arrive.
    bool canRetry() const { return phase == TxPhase::failed; }
    bool operator==(const TxActionState& other) const {
        const auto same = [](const std::optional<BroadcastResult>& a,
                             const std::optional<BroadcastResult>& b) {
            if (!a || !b) return !a && !b;
            return a->code == b->code && a->txhash == b->txhash && a->rawLog == b->rawLog &&
                   a->height == b->height && a->pending == b->pending;
        };
        if (notReceived != other.notReceived) return false;
        return phase == other.phase && error == other.error && same(result, other.result);
    }
};

// One transaction to run: who signs it and the step that builds, signs and broadcasts it with
// the phrase. What it changes is read again by its kind once included (invalidateAfterInclusion).
struct TxAction {
    using Step = std::function<QCoro::Task<BroadcastResult>(std::shared_ptr<BroadcastService>,
                                                            std::string phrase)>;
    std::string walletId;
    std::string address;
    Step step;
    // The text of a failure, when this kind words one differently from the default.
    std::function<std::optional<std::string>(std::exception_ptr)> failureText;
};

class TxActionNotifier : public StateNotifier<TxActionState> {
public:
    // `container` (may be null) is where an accepted transaction's stale holders are dropped;
    // it outlives the holders it builds.
    // `tracker` (may be null: a pending transaction then stays pending here) follows what was
    // sent to its block.
    TxActionNotifier(std::shared_ptr<BroadcastService> broadcast,
                     std::shared_ptr<SecureStorageService> storage,
                     std::shared_ptr<PendingTxTracker> tracker = nullptr);

    // Completes when the broadcast's outcome is known (pending, or a certain failure); never
    // fails. The state then follows a pending transaction to its block. A second run while one
    // is in flight is ignored (one key press, one transaction); a run while the last one is
    // pending starts another one and follows that one instead.
    QCoro::Task<> run(TxAction action);
    // Asks the node for `address`'s account ahead of a run of it that is about to start (the
    // user has pressed confirm and is being checked): the run then finds the answer on its
    // way. Nothing is signed, and nothing happens while a run is in flight.
    void prepare(const std::string& address);
    // Back to idle (before a retry).
    void clear();

private:
    void follow(const std::string& hash);

    std::shared_ptr<BroadcastService> broadcast_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<PendingTxTracker> tracker_;
    Subscription following_;
};

// The text of a transaction the network dropped without including it.
std::string notReceivedText();

struct PendingTxsState;
// Where the transaction `hash` stands once the tracker has settled it (confirmed, failed in its
// block, or not received); nothing while it is still pending.
std::optional<TxActionState> settledOutcome(const PendingTxsState& tracked,
                                            const std::string& hash);

// The broadcast service with the wallet's ledger (the pending transactions) behind it.
std::shared_ptr<BroadcastService> makeBroadcastService(Ref& ref,
                                                       std::shared_ptr<NodeManager> manager);

// Drops what a transaction of `address` changed for everyone: both balance views and the
// history. The active wallet's balance keeps showing until the new one arrives.
void invalidateAccountViews(ProviderContainer& container, const std::string& address);

// `memo` (may be empty) goes into the signed body.
TxAction sendAction(std::string walletId, std::string fromAddress, std::string toAddress,
                    std::string amountNlirma, std::string memo = {});
TxAction voteAction(std::string walletId, std::string voterAddress, VoteOption option,
                    std::uint64_t proposalId);
TxAction grantAction(std::string walletId, std::string granterAddress, std::string granteeAddress);
TxAction unjailAction(std::string walletId, std::string accountAddress);
TxAction collateralAction(std::string walletId, std::string address, std::string amountNlirma,
                          bool isDeposit);

// What a vote failure reads when the voter's account is unknown to the chain.
inline constexpr const char* kVoteAccountNotFound =
    "Account not found on chain. Make sure your account has received tokens before voting.";

extern const Provider<BroadcastService> broadcastServiceProvider;
// One holder per kind of transaction, so that each screen shows only its own outcome.
extern const Provider<TxActionNotifier> sendProvider;
extern const Provider<TxActionNotifier> voteProvider;
extern const Provider<TxActionNotifier> grantProvider;
extern const Provider<TxActionNotifier> unjailProvider;
extern const Provider<TxActionNotifier> collateralActionProvider;

}  // namespace lirma
