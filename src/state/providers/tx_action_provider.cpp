/*
 * Runs one signed transaction at a time per holder and turns its result, or the exception it ended
 * in, into a published state. The action builders pack a signer and a step into a TxAction; run()
 * reads the phrase, awaits that step and, if the answer is still open, hands the hash to follow(),
 * which waits for settledOutcome() to give a final state. The holders at the end are built from
 * the same providers for the service, the storage and the tracker. That tracker is also set as the
 * service's ledger.
 */
#include "state/providers/tx_action_provider.h"

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "state/providers/action_support.h"
#include "state/providers/balance_provider.h"
#include "state/providers/collateral_provider.h"
#include "state/providers/governance_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/tx_history_provider.h"
#include "state/providers/unjail_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

TxActionNotifier::TxActionNotifier(std::shared_ptr<BroadcastService> broadcast,
                                   std::shared_ptr<SecureStorageService> storage,
                                   std::shared_ptr<PendingTxTracker> tracker)
    : StateNotifier(TxActionState{}),
      broadcast_(std::move(broadcast)),
      storage_(std::move(storage)),
      tracker_(std::move(tracker)) {}

std::string notReceivedText() {
    return QCoreApplication::translate("Transactions", "Not received by the network").toStdString();
}

QCoro::Task<> TxActionNotifier::run(TxAction action) {
    // Only signing and broadcasting block a new run. The signing state is set further down before
    // the first co_await, so a second call cannot slip in between.
    if (state().inFlight()) co_return;
    // A transaction followed so far goes on being followed by the tracker; this holder now
    // tells about the new one.
    following_ = Subscription();
    // Taken before the first suspension: the holder may be destroyed while the phrase or the node
    // is awaited, and the members must not be touched after that. For the same reason the service
    // and the storage are copied into locals, which live in the coroutine frame.
    const AliveToken alive = aliveToken();
    auto broadcast = broadcast_;
    auto storage = storage_;
    // The account is asked for first: it needs no secret, and its answer then travels while
    // the phrase is read.
    broadcast->prepareAccount(action.address);
    setState(TxActionState{TxPhase::signing, std::nullopt, std::nullopt});
    // Starts as failed, so the catch block only has to add the text.
    TxActionState outcome{TxPhase::failed, std::nullopt, std::nullopt};
    try {
        std::string phrase = co_await requirePhrase(storage, action.walletId);
        // Declared after the phrase, so it is destroyed before it, on a normal exit and on a throw
        // alike.
        PhraseWipe wipe(phrase);
        // Only the publishing depends on the holder. The step below runs even when the holder is
        // gone, so leaving a screen does not cancel a confirmed transaction.
        if (alive.alive())
            setState(TxActionState{TxPhase::broadcasting, std::nullopt, std::nullopt});
        const BroadcastResult result = co_await action.step(broadcast, phrase);
        // Tested before the code, because a pending result is not yet a verdict: a code of 0
        // beside it must not read as success.
        if (result.pending) {
            outcome = TxActionState{TxPhase::pending, std::nullopt, result};
        } else if (result.code == 0) {
            outcome = TxActionState{TxPhase::success, std::nullopt, result};
        } else {
            outcome = TxActionState{TxPhase::failed, result.rawLog, result};
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        std::optional<std::string> text;
        // The action's own wording comes first, and an empty optional falls back to the default. A
        // vote failing with HTTP 404 shows kVoteAccountNotFound, while one failing with 500 shows
        // errorText().
        if (action.failureText) text = action.failureText(failure);
        outcome.error = text ? *text : errorText(failure);
    }
    // A look-up that the step never took (the phrase was missing, the memo refused) is of this
    // attempt only.
    broadcast->dropPreparedAccount();
    if (!alive.alive()) co_return;
    // Both values are read before the outcome is moved into the state.
    const bool pending = outcome.phase == TxPhase::pending;
    const std::string hash = outcome.result ? outcome.result->txhash : std::string();
    setState(std::move(outcome));
    // Must come after setState(): the listener ignores the tracker unless the state is already
    // pending with this very hash.
    if (pending) follow(hash);
}

// Translates the tracker's end of a hash into a phase. A dropped one becomes failed with
// notReceived set; an included one with code 0 becomes success; an included one with code 5
// becomes failed with the block's log as its text, and notReceived stays false.
std::optional<TxActionState> settledOutcome(const PendingTxsState& tracked,
                                            const std::string& hash) {
    const PendingTxEnd* end = tracked.endOf(hash);
    if (!end) return std::nullopt;
    TxActionState next;
    next.result = end->result;
    // The hash asked for is written back, so the settled state carries the same hash as the
    // pending one whatever the tracker's result holds.
    next.result->txhash = hash;
    next.result->pending = false;
    if (end->kind == PendingTxEnd::Kind::dropped) {
        next.phase = TxPhase::failed;
        next.error = notReceivedText();
        next.notReceived = true;
    } else if (end->result.code == 0) {
        next.phase = TxPhase::success;
    } else {
        next.phase = TxPhase::failed;
        next.error = end->result.rawLog;
    }
    return next;
}

void TxActionNotifier::follow(const std::string& hash) {
    if (!tracker_) return;
    const AliveToken alive = aliveToken();
    following_ = tracker_->listen(
        [this, alive, hash](const PendingTxsState& tracked) {
            // The token is checked first, since state() already reads the holder.
            if (!alive.alive() || state().phase != TxPhase::pending) return;
            // The state may meanwhile belong to another transaction, whose outcome must not be
            // overwritten by this one.
            if (!state().result || state().result->txhash != hash) return;
            std::optional<TxActionState> settled = settledOutcome(tracked, hash);
            if (!settled) return;
            setState(std::move(*settled));
            // Ended: nothing more to hear.
            following_ = Subscription();
        },
        true);
}

void TxActionNotifier::prepare(const std::string& address) {
    // A pending transaction does not count as in flight, so the account for the next one can be
    // asked for while the last is still followed.
    if (state().inFlight()) return;
    broadcast_->prepareAccount(address);
}

void TxActionNotifier::clear() {
    if (state().inFlight()) return;
    // Clearing a pending state only stops this holder from listening; the transaction itself stays
    // with the tracker.
    following_ = Subscription();
    setState(TxActionState{});
}

void invalidateAccountViews(ProviderContainer& container, const std::string& address) {
    container.invalidate(walletBalanceProvider(address));
    container.invalidate(txHistoryProvider(address));
    // Checked first because reading the provider would otherwise build a balance holder nobody has
    // asked for. The holder is refreshed rather than invalidated, and only if it shows this
    // address.
    if (container.exists(balanceProvider)) {
        auto balance = container.read(balanceProvider);
        if (balance->address() == address) {
            startDetached(nullptr, balance->refresh(), "balance refresh after a transaction");
        }
    }
}

namespace {

// Rethrows to get at the type. The match is on the message text, so a LirmaException with another
// message, or any other exception, gives false.
bool missingPhrase(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const LirmaException& e) {
        return e.message() == missingPhraseText();
    } catch (...) {
    }
    return false;
}

}  // namespace

TxAction sendAction(std::string walletId, std::string fromAddress, std::string toAddress,
                    std::string amountNlirma, std::string memo) {
    TxAction action;
    action.walletId = std::move(walletId);
    // Copied here, before the capture below moves the address away; the other builders keep the
    // same order.
    action.address = fromAddress;
    action.step = [from = std::move(fromAddress), to = std::move(toAddress),
                   amount = std::move(amountNlirma), memo = std::move(memo)](
                      std::shared_ptr<BroadcastService> service, std::string phrase) {
        return service->send(from, to, amount, std::move(phrase), memo);
    };
    // The transfer screen words a missing phrase without the "Exception: " of other failures.
    action.failureText = [](std::exception_ptr failure) -> std::optional<std::string> {
        if (missingPhrase(failure)) return missingPhraseText();
        return std::nullopt;
    };
    return action;
}

TxAction voteAction(std::string walletId, std::string voterAddress, VoteOption option,
                    std::uint64_t proposalId) {
    TxAction action;
    action.walletId = std::move(walletId);
    action.address = voterAddress;
    action.step = [voter = std::move(voterAddress), option, proposalId](
                      std::shared_ptr<BroadcastService> service, std::string phrase) {
        return service->vote(voter, std::move(phrase), proposalId, option);
    };
    // Only an HttpException with status 404 gets its own text. Every other failure ends in the
    // empty optional.
    action.failureText = [](std::exception_ptr failure) -> std::optional<std::string> {
        try {
            std::rethrow_exception(failure);
        } catch (const HttpException& e) {
            if (e.status() == 404) return std::string(kVoteAccountNotFound);
        } catch (...) {
        }
        return std::nullopt;
    };
    return action;
}

TxAction grantAction(std::string walletId, std::string granterAddress, std::string granteeAddress) {
    TxAction action;
    action.walletId = std::move(walletId);
    action.address = granterAddress;
    action.step = [granter = std::move(granterAddress), grantee = std::move(granteeAddress)](
                      std::shared_ptr<BroadcastService> service, std::string phrase) {
        return service->grantMlOpsPermissions(granter, grantee, std::move(phrase));
    };
    return action;
}

TxAction unjailAction(std::string walletId, std::string accountAddress) {
    TxAction action;
    action.walletId = std::move(walletId);
    action.address = accountAddress;
    action.step = [account = std::move(accountAddress)](std::shared_ptr<BroadcastService> service,
                                                        std::string phrase) {
        return service->unjail(account, std::move(phrase));
    };
    return action;
}

TxAction collateralAction(std::string walletId, std::string address, std::string amountNlirma,
                          bool isDeposit) {
    TxAction action;
    action.walletId = std::move(walletId);
    action.address = address;
    // The captures are const inside the lambda, so address and amount are passed on without being
    // used up; only the phrase, a fresh argument of each call, is moved.
    action.step = [address, amount = std::move(amountNlirma), isDeposit](
                      std::shared_ptr<BroadcastService> service,
                      std::string phrase) -> QCoro::Task<BroadcastResult> {
        if (isDeposit) return service->depositCollateral(address, amount, std::move(phrase));
        return service->withdrawCollateral(address, amount, std::move(phrase));
    };
    return action;
}

std::shared_ptr<BroadcastService> makeBroadcastService(Ref& ref,
                                                       std::shared_ptr<NodeManager> manager) {
    // The service holds the manager by reference; the deleter keeps it alive as long.
    auto service = std::shared_ptr<BroadcastService>(new BroadcastService(*manager),
                                                     [manager](BroadcastService* s) { delete s; });
    // Set before the service is handed out, so its first signature already takes the pending
    // sequences into account.
    service->setLedger(ref.read(pendingTxTrackerProvider));
    return service;
}

const Provider<BroadcastService> broadcastServiceProvider{
    "broadcastServiceProvider",
    [](Ref& ref) { return makeBroadcastService(ref, ref.read(nodeManagerProvider)); }};

namespace {
std::shared_ptr<TxActionNotifier> makeTxAction(Ref& ref) {
    return std::make_shared<TxActionNotifier>(ref.read(broadcastServiceProvider),
                                              ref.read(secureStorageProvider),
                                              ref.read(pendingTxTrackerProvider));
}
}  // namespace

// Each provider builds its own notifier, so the in-flight guard works per kind: a running vote
// does not block a send.
const Provider<TxActionNotifier> sendProvider{"sendProvider", makeTxAction};
const Provider<TxActionNotifier> voteProvider{"voteProvider", makeTxAction};
const Provider<TxActionNotifier> grantProvider{"grantProvider", makeTxAction};
const Provider<TxActionNotifier> unjailProvider{"unjailProvider", makeTxAction};
const Provider<TxActionNotifier> collateralActionProvider{"collateralActionProvider", makeTxAction};

}  // namespace lirma
