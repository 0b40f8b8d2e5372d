/*
 * Loads an address's collateral and its unbonding entries as one unit and publishes them together
 * with a loading flag and an error text. The provider builds a holder per address and watches the
 * active node, so a switch replaces the holder and thereby starts a new load.
 */
#include "state/providers/collateral_provider.h"

#include <QCoreApplication>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/network/node_manager.h"
#include "data/repositories/chain_queries.h"
#include "state/providers/action_support.h"
#include "state/providers/active_node_provider.h"
#include "state/providers/node_provider.h"

namespace lirma {

// An unset field in the changes keeps its current value. `loaded` is not among them, so it carries
// over and load() sets it by hand.
CollateralState CollateralState::copyWith(const Changes& c) const {
    CollateralState next = *this;
    if (c.isLoading) next.isLoading = *c.isLoading;
    if (c.collateral) next.collateral = *c.collateral;
    if (c.unbonding) next.unbonding = *c.unbonding;
    applyChange(next.error, c.error, c.clearError);
    return next;
}

CollateralNotifier::CollateralNotifier(std::shared_ptr<NodeManager> manager, std::string address)
    : StateNotifier(CollateralState{}), manager_(std::move(manager)), address_(std::move(address)) {
    startDetached(nullptr, load(), lcState(), "collateral load");
}

QCoro::Task<> CollateralNotifier::load() {
    if (state().isLoading) co_return;
    const auto token = aliveToken();
    auto manager = manager_;
    const std::string address = address_;
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    // Being optional, it tells a failed load from a real collateral of zero.
    std::optional<Amount> collateral;
    std::vector<UnbondingEntry> unbonding;
    std::string failure;
    try {
        auto client = manager->client();
        if (!client)
            throw LirmaException(
                QCoreApplication::translate("NodeAnswers", "No active node").toStdString());
        collateral = co_await chain::collateral(client, address);
        unbonding = co_await chain::unbonding(client, address);
    } catch (...) {
        // The first query may have succeeded before the second threw; resetting drops its result,
        // so new collateral never appears beside old unbonding entries.
        collateral.reset();
        failure = errorText(std::current_exception());
    }
    if (!token.alive()) co_return;
    if (collateral) {
        CollateralState next = state().copyWith(
            {.isLoading = false, .collateral = collateral, .unbonding = std::move(unbonding)});
        next.loaded = true;
        setState(std::move(next));
    } else {
        // Earlier figures and `loaded` stay as they were, so a failed reload adds only the error.
        setState(state().copyWith({.isLoading = false, .error = failure}));
    }
}

const ProviderFamily<CollateralNotifier> collateralProvider{
    "collateralProvider", [](Ref& ref, const std::string& address) {
        ref.watch(activeNodeProvider);
        return std::make_shared<CollateralNotifier>(ref.read(nodeManagerProvider), address);
    }};

}  // namespace lirma
