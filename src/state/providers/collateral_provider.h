#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/constants.h"
#include "core/network/node_client.h"
#include "data/models/unbonding_entry.h"
#include "state/provider_container.h"

namespace lirma {

class BroadcastService;
class NodeManager;
class SecureStorageService;

// The figures of whichever address was loaded last, and the outcome of the last deposit or
// withdrawal.
struct CollateralState {
    Amount collateral = 0;
    std::vector<UnbondingEntry> unbonding;
    bool isLoading = false;
    std::optional<std::string> error;
    std::optional<BroadcastResult> lastTxResult;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<Amount> collateral;
        std::optional<std::vector<UnbondingEntry>> unbonding;
        std::optional<std::string> error;
        std::optional<BroadcastResult> lastTxResult;
        bool clearError = false;
        bool clearTxResult = false;
    };
    CollateralState copyWith(const Changes& changes) const;
};

class CollateralNotifier : public StateNotifier<CollateralState> {
public:
    CollateralNotifier(std::shared_ptr<BroadcastService> broadcast,
                       std::shared_ptr<SecureStorageService> storage,
                       std::shared_ptr<NodeManager> manager);

    // Each completes when the state holds the outcome and never fails. A deposit or withdrawal
    // the chain accepted (code 0) reloads the figures before completing.
    QCoro::Task<> load(std::string address);
    QCoro::Task<> deposit(std::string address, std::string amountNlirma, std::string walletId);
    QCoro::Task<> withdraw(std::string address, std::string amountNlirma, std::string walletId);

private:
    QCoro::Task<> transact(bool isDeposit, std::string address, std::string amountNlirma,
                           std::string walletId);

    std::shared_ptr<BroadcastService> broadcast_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<NodeManager> manager_;
};

extern const Provider<CollateralNotifier> collateralProvider;

}  // namespace lirma
