/*
 * Declares the state and the notifier of the permission grant: callers start a grant, then read
 * the error or the transaction result from GrantState.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

#include "core/network/node_client.h"
#include "state/provider_container.h"

namespace lirma {

class BroadcastService;
class SecureStorageService;

// Both fields are empty before the first grant and while one is running.
struct GrantState {
    std::optional<std::string> error;
    std::optional<BroadcastResult> lastTxResult;

    // The fields to change in a copy; the flags exist because an empty optional cannot ask for a
    // field to be emptied.
    struct Changes {
        std::optional<std::string> error;
        std::optional<BroadcastResult> lastTxResult;
        bool clearError = false;
        bool clearTxResult = false;
    };
    GrantState copyWith(const Changes& changes) const;
};

class GrantNotifier : public StateNotifier<GrantState> {
public:
    GrantNotifier(std::shared_ptr<BroadcastService> broadcast,
                  std::shared_ptr<SecureStorageService> storage);

    // Grants the ML-operations permissions in one transaction. Completes when the state holds
    // the outcome; never fails.
    QCoro::Task<> grantPermissions(std::string granterAddress, std::string granteeAddress,
                                   std::string walletId);

private:
    // Shared, so that a running grant can hold its own reference after the notifier is gone.
    std::shared_ptr<BroadcastService> broadcast_;
    std::shared_ptr<SecureStorageService> storage_;
};

extern const Provider<GrantNotifier> grantProvider;

}  // namespace lirma
