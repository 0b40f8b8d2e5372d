/*
 * Carries out a token transfer and publishes its stages. send moves the state from signing to
 * broadcasting and ends in success or error; exceptions from the phrase look-up or the broadcast
 * become an error text instead of reaching the caller. The outcome is built in a local and
 * published once at the end, if the notifier is still alive.
 */
#include "state/providers/send_provider.h"

#include "core/errors.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "data/services/secure_storage_service.h"
#include "state/providers/node_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

SendNotifier::SendNotifier(std::shared_ptr<BroadcastService> broadcast,
                           std::shared_ptr<SecureStorageService> storage)
    : StateNotifier(SendResult{}), broadcast_(std::move(broadcast)), storage_(std::move(storage)) {}

QCoro::Task<> SendNotifier::send(std::string amountNlirma, std::string fromAddress,
                                 std::string toAddress, std::string walletId) {
    const auto token = aliveToken();
    // Local copies keep both services alive across the awaits, as the members go away with the
    // notifier.
    auto broadcast = broadcast_;
    auto storage = storage_;
    // Replaces the whole result, so the hash or error of an earlier transfer disappears at once.
    setState(SendResult{SendState::signing, std::nullopt, std::nullopt});
    SendResult outcome;
    try {
        std::optional<std::string> phrase = co_await storage->getMnemonic(walletId);
        if (!phrase) {
            outcome = SendResult{SendState::error, std::nullopt, "Mnemonic not found"};
        } else {
            // Only the publishing depends on the token: once the phrase is read, the transfer goes
            // out even if nobody watches any more.
            if (token.alive()) setState(SendResult{SendState::broadcasting, std::nullopt, std::nullopt});
            const BroadcastResult result =
                co_await broadcast->send(fromAddress, toAddress, amountNlirma, *phrase);
            secureWipe(*phrase);
            // Code 0 gives success with the hash; code 5, say, gives error with the raw log and no
            // hash.
            outcome = result.code != 0
                          ? SendResult{SendState::error, std::nullopt, result.rawLog}
                          : SendResult{SendState::success, result.txhash, std::nullopt};
        }
    } catch (...) {
        outcome = SendResult{SendState::error, std::nullopt, errorText(std::current_exception())};
    }
    if (token.alive()) setState(std::move(outcome));
}

const Provider<BroadcastService> broadcastServiceProvider{
    "broadcastServiceProvider", [](Ref& ref) {
        auto manager = ref.read(nodeManagerProvider);
        // The service holds the manager by reference; the deleter keeps it alive as long.
        return std::shared_ptr<BroadcastService>(new BroadcastService(*manager),
                                                 [manager](BroadcastService* s) { delete s; });
    }};

const Provider<SendNotifier> sendProvider{"sendProvider", [](Ref& ref) {
                                              return std::make_shared<SendNotifier>(
                                                  ref.read(broadcastServiceProvider),
                                                  ref.read(secureStorageProvider));
                                          }};

}  // namespace lirma
