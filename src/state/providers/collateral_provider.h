#pragma once

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "data/models/unbonding_entry.h"
#include "state/provider_container.h"

namespace lirma {

class NodeManager;

// The collateral figures of one address. `loaded` tells whether `collateral` and `unbonding`
// come from the chain: until the first load succeeds they are zero and mean nothing (no MAX, no
// "exceeds" check may rely on them).
struct CollateralState {
    Amount collateral = 0;
    std::vector<UnbondingEntry> unbonding;
    bool loaded = false;
    bool isLoading = false;
    std::optional<std::string> error;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<Amount> collateral;
        std::optional<std::vector<UnbondingEntry>> unbonding;
        std::optional<std::string> error;
        bool clearError = false;
    };
    CollateralState copyWith(const Changes& changes) const;
};

// One holder per address, so that a wallet switch during a load never shows, nor computes with,
// another wallet's figures. It starts loading when built; a reload keeps the figures shown.
class CollateralNotifier : public StateNotifier<CollateralState> {
public:
    CollateralNotifier(std::shared_ptr<NodeManager> manager, std::string address);

    // Completes when the state holds the outcome; never fails.
    QCoro::Task<> load();
    const std::string& address() const { return address_; }

private:
    std::shared_ptr<NodeManager> manager_;
    std::string address_;
};

// Keyed by the wallet address; fetched again when the active node changes and after an accepted
// deposit or withdrawal of that address (the transaction holder drops it).
extern const ProviderFamily<CollateralNotifier> collateralProvider;

}  // namespace lirma
