/*
 * Answers whether the validator behind an account address is jailed: checkJailed turns the address
 * into its valoper form and asks the current node, and the provider wraps that in one holder per
 * address.
 */
#include "state/providers/unjail_provider.h"

#include "core/crypto/address_service.h"
#include "core/network/node_manager.h"
#include "data/repositories/chain_queries.h"
#include "state/providers/active_node_provider.h"
#include "state/providers/node_provider.h"

namespace lirma {

namespace {
QCoro::Task<std::optional<bool>> checkJailed(std::shared_ptr<NodeManager> manager,
                                             std::string accountAddress) {
    auto client = manager->client();
    // Nothing rather than false, so that an unknown state does not read as not jailed.
    if (!client) co_return std::nullopt;
    const std::string valoper = AddressService::toValoperAddress(accountAddress);
    const std::optional<ValidatorInfo> info = co_await chain::validatorInfo(client, valoper);
    if (!info) co_return std::nullopt;
    co_return info->jailed;
}
}  // namespace

const ProviderFamily<FutureNotifier<std::optional<bool>>> validatorJailedProvider{
    "validatorJailedProvider", [](Ref& ref, const std::string& accountAddress) {
        // The value is not used; watching it is what makes a change of node ask again.
        ref.watch(activeNodeProvider);
        auto manager = ref.read(nodeManagerProvider);
        return std::make_shared<FutureNotifier<std::optional<bool>>>(
            [manager, accountAddress] { return checkJailed(manager, accountAddress); });
    }};

}  // namespace lirma
