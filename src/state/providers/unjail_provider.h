#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

#include "core/network/node_client.h"
#include "state/future_notifier.h"
#include "state/provider_container.h"

namespace lirma {

class BroadcastService;
class SecureStorageService;

struct UnjailState {
    bool isLoading = false;
    std::optional<std::string> error;
    std::optional<BroadcastResult> lastTxResult;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<std::string> error;
        std::optional<BroadcastResult> lastTxResult;
        bool clearError = false;
        bool clearTxResult = false;
    };
    UnjailState copyWith(const Changes& changes) const;
};

class UnjailNotifier : public StateNotifier<UnjailState> {
public:
    UnjailNotifier(std::shared_ptr<BroadcastService> broadcast,
                   std::shared_ptr<SecureStorageService> storage);

    // Unjails the validator of the account. Completes when the state holds the outcome; never
    // fails.
    QCoro::Task<> unjail(std::string accountAddress, std::string walletId);
    void clearResult();

private:
    std::shared_ptr<BroadcastService> broadcast_;
    std::shared_ptr<SecureStorageService> storage_;
};

extern const Provider<UnjailNotifier> unjailProvider;
// Whether the validator of an account address is jailed: true, false, or nothing when the chain
// has no such validator (or no node is active). Asked once per address for the process's life.
extern const ProviderFamily<FutureNotifier<std::optional<bool>>> validatorJailedProvider;

}  // namespace lirma
