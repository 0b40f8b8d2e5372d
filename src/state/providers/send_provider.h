#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

#include "state/provider_container.h"

namespace lirma {

class BroadcastService;
class SecureStorageService;

enum class SendState { idle, signing, broadcasting, success, error };

// Where the last transfer stands: the hash with `success`, the text with `error`.
struct SendResult {
    SendState state = SendState::idle;
    std::optional<std::string> txhash;
    std::optional<std::string> error;
    bool operator==(const SendResult&) const = default;
};

class SendNotifier : public StateNotifier<SendResult> {
public:
    SendNotifier(std::shared_ptr<BroadcastService> broadcast,
                 std::shared_ptr<SecureStorageService> storage);

    // Completes when the state holds the outcome; never fails. A refused transfer (non-zero
    // code) is an error carrying the node's log.
    QCoro::Task<> send(std::string amountNlirma, std::string fromAddress, std::string toAddress,
                       std::string walletId);

private:
    std::shared_ptr<BroadcastService> broadcast_;
    std::shared_ptr<SecureStorageService> storage_;
};

extern const Provider<BroadcastService> broadcastServiceProvider;
extern const Provider<SendNotifier> sendProvider;

}  // namespace lirma
