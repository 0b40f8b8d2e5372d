/*
 * Runs the ML-operations grant from stored phrase to published outcome. grantPermissions resets
 * the state, reads the wallet's phrase, hands it to the broadcast service and then stores either
 * the result or an error text. The notifier may be disposed of during an await, so the coroutine
 * works on its own copies of the services and checks a token before it touches the state again.
 */
#include "state/providers/grant_provider.h"

#include "core/transaction/broadcast_service.h"
#include "state/providers/action_support.h"
#include "state/providers/send_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

// Edits a copy, so the current state stays as it is. Each field travels with its clear flag,
// because an empty optional alone cannot tell "leave it" from "clear it".
GrantState GrantState::copyWith(const Changes& c) const {
    GrantState next = *this;
    applyChange(next.error, c.error, c.clearError);
    applyChange(next.lastTxResult, c.lastTxResult, c.clearTxResult);
    return next;
}

GrantNotifier::GrantNotifier(std::shared_ptr<BroadcastService> broadcast,
                             std::shared_ptr<SecureStorageService> storage)
    : StateNotifier(GrantState{}), broadcast_(std::move(broadcast)), storage_(std::move(storage)) {}

QCoro::Task<> GrantNotifier::grantPermissions(std::string granterAddress,
                                              std::string granteeAddress, std::string walletId) {
    const auto token = aliveToken();
    auto broadcast = broadcast_;
    auto storage = storage_;
    // Clears the previous outcome, so an old result is not shown next to a new error.
    setState(GrantState{});
    std::optional<BroadcastResult> result;
    std::string failure;
    try {
        std::string phrase = co_await requirePhrase(storage, walletId);
        // Declared after the phrase and therefore destroyed before it, also when the broadcast
        // throws.
        PhraseWipe wipe(phrase);
        result = co_await broadcast->grantMlOpsPermissions(granterAddress, granteeAddress, phrase);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!token.alive()) co_return;
    // An empty result means something threw. A result with a non-zero code is still stored as
    // lastTxResult, so readers have to look at its code.
    setState(result ? state().copyWith({.lastTxResult = result})
                    : state().copyWith({.error = failure}));
}

const Provider<GrantNotifier> grantProvider{"grantProvider", [](Ref& ref) {
                                                return std::make_shared<GrantNotifier>(
                                                    ref.read(broadcastServiceProvider),
                                                    ref.read(secureStorageProvider));
                                            }};

}  // namespace lirma
