#include "state/providers/unjail_provider.h"

#include "core/crypto/address_service.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "state/providers/action_support.h"
#include "state/providers/chain_queries.h"
#include "state/providers/node_provider.h"
#include "state/providers/send_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

UnjailState UnjailState::copyWith(const Changes& c) const {
    UnjailState next = *this;
    if (c.isLoading) next.isLoading = *c.isLoading;
    applyChange(next.error, c.error, c.clearError);
    applyChange(next.lastTxResult, c.lastTxResult, c.clearTxResult);
    return next;
}

UnjailNotifier::UnjailNotifier(std::shared_ptr<BroadcastService> broadcast,
                               std::shared_ptr<SecureStorageService> storage)
    : StateNotifier(UnjailState{}), broadcast_(std::move(broadcast)), storage_(std::move(storage)) {}

QCoro::Task<> UnjailNotifier::unjail(std::string accountAddress, std::string walletId) {
    const auto token = aliveToken();
    auto broadcast = broadcast_;
    auto storage = storage_;
    setState(state().copyWith({.isLoading = true, .clearError = true, .clearTxResult = true}));
    std::optional<BroadcastResult> result;
    std::string failure;
    try {
        std::string phrase = co_await requirePhrase(storage, walletId);
        PhraseWipe wipe(phrase);
        result = co_await broadcast->unjail(accountAddress, phrase);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!token.alive()) co_return;
    setState(result ? state().copyWith({.isLoading = false, .lastTxResult = result})
                    : state().copyWith({.isLoading = false, .error = failure}));
}

void UnjailNotifier::clearResult() {
    setState(state().copyWith({.clearError = true, .clearTxResult = true}));
}

const Provider<UnjailNotifier> unjailProvider{"unjailProvider", [](Ref& ref) {
                                                  return std::make_shared<UnjailNotifier>(
                                                      ref.read(broadcastServiceProvider),
                                                      ref.read(secureStorageProvider));
                                              }};

namespace {
QCoro::Task<std::optional<bool>> checkJailed(std::shared_ptr<NodeManager> manager,
                                             std::string accountAddress) {
    auto client = manager->client();
    if (!client) co_return std::nullopt;
    const std::string valoper = AddressService::toValoperAddress(accountAddress);
    const std::optional<ValidatorInfo> info = co_await chain::validatorInfo(client, valoper);
    if (!info) co_return std::nullopt;
    co_return info->jailed;
}
}  // namespace

const ProviderFamily<FutureNotifier<std::optional<bool>>> validatorJailedProvider{
    "validatorJailedProvider", [](Ref& ref, const std::string& accountAddress) {
        auto manager = ref.read(nodeManagerProvider);
        return std::make_shared<FutureNotifier<std::optional<bool>>>(
            [manager, accountAddress] { return checkJailed(manager, accountAddress); });
    }};

}  // namespace lirma
