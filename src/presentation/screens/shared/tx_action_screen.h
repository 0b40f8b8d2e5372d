// How a signing screen (send, vote, collateral, grant, unjail) lives with its transaction
// holder: back and Escape do nothing while the transaction is signed and sent, and an outcome
// that arrives after the screen has gone anyway (the lock, a wallet deletion elsewhere) is told
// in a notice on the window instead of being dropped.
//
//   backGuard_ = guardBackWhileInFlight(env_, this, sendProvider);
//   confirm_->setPrepare([this] { prepareTxAction(env_, sendProvider); });
//   ...
//   if (!co_await runTxAction(env_, QPointer<PageScaffold>(this), sendProvider, action)) co_return;
//   // still mounted: show the outcome from the holder's state
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "core/task.h"

#include "state/providers/tx_action_provider.h"

namespace lirma {

class PageScaffold;
struct ScreenEnv;

Subscription guardBackWhileInFlight(ScreenEnv& env, PageScaffold* screen,
                                    const Provider<TxActionNotifier>& provider);

// Asks the node for the active wallet's account on the provider's holder, ahead of the action
// that the confirm press about to be checked will run (nothing without an active wallet).
void prepareTxAction(ScreenEnv& env, const Provider<TxActionNotifier>& provider);

// Runs the action on the provider's holder; true when `screen` is still mounted afterwards.
QCoro::Task<bool> runTxAction(ScreenEnv& env, QPointer<PageScaffold> screen,
                              Provider<TxActionNotifier> provider, TxAction action);

// The one-line report of a finished (or pending) transaction.
QString txOutcomeNotice(const TxActionState& state);

// Shows `initial` through `show` at once and, while its transaction is pending, once more when
// its block includes it or the network drops it (the pending transactions' tracker says which).
// It follows that transaction by its hash, whatever the holder that sent it does next; the
// handle stops it.
Subscription followTxOutcome(ScreenEnv& env, TxActionState initial,
                             std::function<void(const TxActionState&)> show);

// What a result screen is handed, as a holder's state, and back: confirmed (`success`), pending,
// or failed; the hash, the failure's text and the including block's height.
TxActionState txStateOf(bool success, bool pending, const std::string& txhash,
                        const std::string& error, std::int64_t height);
struct TxOutcomeFields {
    bool success = false;
    bool pending = false;
    std::string txhash;
    std::string error;
    std::int64_t height = 0;
};
TxOutcomeFields txOutcomeFields(const TxActionState& state);

// A result route's arguments carry the outcome in the fields `success`, `pending`, `txhash`,
// `error` and `height`: `withOutcome` puts a holder's state into them, `txStateOf` reads it back.
template <typename Args>
Args withOutcome(Args args, const TxActionState& state) {
    const TxOutcomeFields outcome = txOutcomeFields(state);
    args.success = outcome.success;
    args.pending = outcome.pending;
    args.txhash = outcome.txhash;
    args.error = outcome.error;
    args.height = outcome.height;
    return args;
}
template <typename Args>
TxActionState txStateOf(const Args& args) {
    return txStateOf(args.success, args.pending, args.txhash, args.error, args.height);
}

}  // namespace lirma
