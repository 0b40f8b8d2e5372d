// One holder for every transaction the wallet signs (send, vote, collateral, grant, unjail): it
// starts the signer's account query, reads the signing phrase, runs the transaction's
// build-and-broadcast step, and publishes where the transaction stands. After the chain accepts a
// transaction, what it changed is dropped so that every screen fetches it again: the signer's
// balances and history, and whatever the transaction itself names (collateral figures, jail state,
// a proposal's tally).
//
//   auto sender = container.read(sendProvider);
//   co_await sender->run(sendAction(wallet.id(), wallet.address(), to, amountNlirma));
//   if (sender->state().phase == TxPhase::success) showHash(sender->state().result->txhash);
#pragma once

#include <qcoro/qcorotask.h>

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
class SecureStorageService;

enum class TxPhase { idle, signing, broadcasting, success, failed };

// `success` carries the included (or broadcast) result with code 0; `failed` carries the text
// to show, and the result too when the chain refused the transaction with a non-zero code.
struct TxActionState {
    TxPhase phase = TxPhase::idle;
    std::optional<std::string> error;
    std::optional<BroadcastResult> result;

    bool inFlight() const { return phase == TxPhase::signing || phase == TxPhase::broadcasting; }
    bool finished() const { return phase == TxPhase::success || phase == TxPhase::failed; }
    bool operator==(const TxActionState& other) const {
        const auto same = [](const std::optional<BroadcastResult>& a,
                             const std::optional<BroadcastResult>& b) {
            if (!a || !b) return !a && !b;
            return a->code == b->code && a->txhash == b->txhash && a->rawLog == b->rawLog;
        };
        return phase == other.phase && error == other.error && same(result, other.result);
    }
};

// One transaction to run: who signs it, the step that builds, signs and broadcasts it with the
// phrase, and what it changes besides the signer's balances and history.
struct TxAction {
    using Step = std::function<QCoro::Task<BroadcastResult>(std::shared_ptr<BroadcastService>,
                                                            std::string phrase)>;
    std::string walletId;
    std::string address;
    Step step;
    // Drops the holders of what an accepted transaction changed.
    std::function<void(ProviderContainer&)> invalidate;
    // The text of a failure, when this kind words one differently from the default.
    std::function<std::optional<std::string>(std::exception_ptr)> failureText;
};

class TxActionNotifier : public StateNotifier<TxActionState> {
public:
    // `container` (may be null) is where an accepted transaction's stale holders are dropped;
    // it outlives the holders it builds.
    TxActionNotifier(std::shared_ptr<BroadcastService> broadcast,
                     std::shared_ptr<SecureStorageService> storage,
                     ProviderContainer* container = nullptr);

    // Completes when the state holds the outcome; never fails. A second run while one is in
    // flight is ignored (one key press, one transaction).
    QCoro::Task<> run(TxAction action);
    // Asks the node for `address`'s account ahead of a run of it that is about to start (the
    // user has pressed confirm and is being checked): the run then finds the answer on its
    // way. Nothing is signed, and nothing happens while a run is in flight.
    void prepare(const std::string& address);
    // Back to idle (before a retry).
    void clear();

private:
    std::shared_ptr<BroadcastService> broadcast_;
    std::shared_ptr<SecureStorageService> storage_;
    ProviderContainer* container_;
};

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
