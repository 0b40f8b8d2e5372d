/*
 * Ties a signing screen to the state holder of its transaction and turns that state into text and
 * route fields. A press goes through runTxAction, which waits for the holder and then either lets
 * the screen show the outcome or raises a notice on the router's view. txStateOf and
 * txOutcomeFields convert between a holder's state and plain fields, and followTxOutcome keeps a
 * pending result up to date from the tracker.
 */
#include "presentation/screens/shared/tx_action_screen.h"

#include <QStackedWidget>

#include "presentation/navigation/router.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

Subscription guardBackWhileInFlight(ScreenEnv& env, PageScaffold* screen,
                                    const Provider<TxActionNotifier>& provider) {
    // The listener can outlive the page, so it holds a weak pointer and checks it at each state.
    QPointer<PageScaffold> page(screen);
    return env.container->listen(provider, [page](const TxActionState& state) {
        if (page) page->setBackBlocked(state.inFlight());
    });
}

void prepareTxAction(ScreenEnv& env, const Provider<TxActionNotifier>& provider) {
    const auto active = env.container->read(activeWalletProvider)->state();
    if (active) env.container->read(provider)->prepare(active->address());
}

// False means either that nothing was started or that the screen is gone; in both cases the caller
// must not touch the screen. `env` is a reference, so it is used only before the wait, while the
// by-value parameters live in the coroutine.
QCoro::Task<bool> runTxAction(ScreenEnv& env, QPointer<PageScaffold> screen,
                              Provider<TxActionNotifier> provider, TxAction action) {
    auto holder = env.container->read(provider);
    Router* router = env.router;
    // The notice needs a widget that does not go away with the screen, so the router's view is
    // taken here; without a router there is no notice.
    QPointer<QWidget> anchor = router ? router->view() : nullptr;
    // One transaction at a time per kind: a second start while one runs changes nothing.
    if (holder->state().inFlight()) co_return false;
    co_await holder->run(std::move(action));
    if (screen && screen->isMounted()) co_return true;
    // The screen went while the transaction ran: the outcome is still the user's to know.
    if (anchor && (holder->state().finished() || holder->state().phase == TxPhase::pending)) {
        showNotice(anchor, txOutcomeNotice(holder->state()), 8000);
    }
    co_return false;
}

QString txOutcomeNotice(const TxActionState& state) {
    if (state.phase == TxPhase::pending && state.result) {
        return QObject::tr("Sent — waiting for the network to confirm. Hash: %1")
            .arg(QString::fromStdString(state.result->txhash));
    }
    if (state.phase == TxPhase::success && state.result) {
        return QObject::tr("Transaction Sent! Hash: %1")
            .arg(QString::fromStdString(state.result->txhash));
    }
    // The text may be a node's log: a notice shows the start of it.
    constexpr qsizetype kMaxChars = 300;
    // A missing error gives an empty text. A log of 350 characters becomes its first 300 plus
    // "...".
    QString error = QString::fromStdString(state.error.value_or(""));
    if (error.size() > kMaxChars) error = error.left(kMaxChars) + QStringLiteral("...");
    return QObject::tr("Transaction Failed: %1").arg(error);
}

TxActionState txStateOf(bool success, bool pending, const std::string& txhash,
                        const std::string& error, std::int64_t height) {
    TxActionState state;
    // `pending` wins over `success`, and with neither set the state is failed.
    state.phase = pending ? TxPhase::pending : success ? TxPhase::success : TxPhase::failed;
    if (!error.empty() && state.phase == TxPhase::failed) state.error = error;
    // A failure with no hash and no height leaves `result` empty, and txOutcomeFields turns that
    // back into an empty hash and height 0.
    if (!txhash.empty() || height > 0) {
        BroadcastResult result;
        result.txhash = txhash;
        result.height = height;
        result.pending = pending;
        state.result = result;
    }
    return state;
}

// Any phase but success and pending leaves both flags false, which txStateOf reads back as failed.
TxOutcomeFields txOutcomeFields(const TxActionState& state) {
    TxOutcomeFields fields;
    fields.success = state.phase == TxPhase::success;
    fields.pending = state.phase == TxPhase::pending;
    fields.txhash = state.result ? state.result->txhash : std::string();
    fields.error = state.error.value_or("");
    fields.height = state.result ? state.result->height : 0;
    return fields;
}

Subscription followTxOutcome(ScreenEnv& env, TxActionState initial,
                             std::function<void(const TxActionState&)> show) {
    show(initial);
    // Only a pending transaction with a result has a hash to follow; otherwise the handle is
    // empty.
    if (initial.phase != TxPhase::pending || !initial.result || !env.container) return {};
    const std::string hash = initial.result->txhash;
    // Shared, so that copies of the callback see one flag. It is set before `show` runs, so a
    // state arriving during that call cannot show the outcome twice.
    auto settled = std::make_shared<bool>(false);
    return env.container->read(pendingTxTrackerProvider)
        ->listen(
            [hash, settled, show = std::move(show)](const PendingTxsState& tracked) {
                if (*settled) return;
                if (std::optional<TxActionState> outcome = settledOutcome(tracked, hash)) {
                    *settled = true;
                    show(*outcome);
                }
            },
            true);
}

}  // namespace lirma
