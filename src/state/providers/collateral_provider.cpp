#include "state/providers/collateral_provider.h"

#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "state/providers/action_support.h"
#include "state/providers/chain_queries.h"
#include "state/providers/node_provider.h"
#include "state/providers/send_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

CollateralState CollateralState::copyWith(const Changes& c) const {
    CollateralState next = *this;
    if (c.isLoading) next.isLoading = *c.isLoading;
    if (c.collateral) next.collateral = *c.collateral;
    if (c.unbonding) next.unbonding = *c.unbonding;
    applyChange(next.error, c.error, c.clearError);
    applyChange(next.lastTxResult, c.lastTxResult, c.clearTxResult);
    return next;
}

CollateralNotifier::CollateralNotifier(std::shared_ptr<BroadcastService> broadcast,
                                       std::shared_ptr<SecureStorageService> storage,
                                       std::shared_ptr<NodeManager> manager)
    : StateNotifier(CollateralState{}),
      broadcast_(std::move(broadcast)),
      storage_(std::move(storage)),
      manager_(std::move(manager)) {}

QCoro::Task<> CollateralNotifier::load(std::string address) {
    const auto token = aliveToken();
    auto manager = manager_;
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    std::optional<Amount> collateral;
    std::vector<UnbondingEntry> unbonding;
    std::string failure;
    try {
        auto client = manager->client();
        if (!client) throw LirmaException("No active node");
        collateral = co_await chain::collateral(client, address);
        unbonding = co_await chain::unbonding(client, address);
    } catch (...) {
        collateral.reset();
        failure = errorText(std::current_exception());
    }
    if (!token.alive()) co_return;
    if (collateral && failure.empty()) {
        setState(state().copyWith(
            {.isLoading = false, .collateral = collateral, .unbonding = std::move(unbonding)}));
    } else {
        setState(state().copyWith({.isLoading = false, .error = failure}));
    }
}

QCoro::Task<> CollateralNotifier::deposit(std::string address, std::string amountNlirma,
                                          std::string walletId) {
    return transact(true, std::move(address), std::move(amountNlirma), std::move(walletId));
}

QCoro::Task<> CollateralNotifier::withdraw(std::string address, std::string amountNlirma,
                                           std::string walletId) {
    return transact(false, std::move(address), std::move(amountNlirma), std::move(walletId));
}

QCoro::Task<> CollateralNotifier::transact(bool isDeposit, std::string address,
                                           std::string amountNlirma, std::string walletId) {
    const auto token = aliveToken();
    auto broadcast = broadcast_;
    auto storage = storage_;
    setState(state().copyWith({.isLoading = true, .clearError = true, .clearTxResult = true}));
    std::optional<BroadcastResult> result;
    std::string failure;
    try {
        std::string phrase = co_await requirePhrase(storage, walletId);
        PhraseWipe wipe(phrase);
        // Two statements, not one conditional: this compiler destroys the result of a
        // co_await inside ?: twice.
        if (isDeposit) {
            result = co_await broadcast->depositCollateral(address, amountNlirma, phrase);
        } else {
            result = co_await broadcast->withdrawCollateral(address, amountNlirma, phrase);
        }
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!token.alive()) co_return;
    if (!result) {
        setState(state().copyWith({.isLoading = false, .error = failure}));
        co_return;
    }
    setState(state().copyWith({.isLoading = false, .lastTxResult = result}));
    if (result->code == 0) co_await load(address);
}

const Provider<CollateralNotifier> collateralProvider{
    "collateralProvider", [](Ref& ref) {
        return std::make_shared<CollateralNotifier>(ref.read(broadcastServiceProvider),
                                                    ref.read(secureStorageProvider),
                                                    ref.read(nodeManagerProvider));
    }};

}  // namespace lirma
