#include "state/providers/tx_history_provider.h"

#include "core/network/node_client.h"
#include "core/network/node_manager.h"
#include "data/repositories/chain_queries.h"
#include "state/providers/node_provider.h"

namespace lirma {

TxHistoryNotifier::TxHistoryNotifier(std::shared_ptr<NodeManager> manager, std::string address)
    : StateNotifier(AsyncValue<History>::loading()),
      manager_(std::move(manager)),
      address_(std::move(address)) {
    refresh();
}

QCoro::Task<> TxHistoryNotifier::refresh() {
    const auto token = aliveToken();
    const std::string address = address_;
    auto client = manager_->client();
    if (!client) {
        setState(AsyncValue<History>::data({}));
        co_return;
    }
    setState(AsyncValue<History>::loading());
    AsyncValue<History> next = AsyncValue<History>::loading();
    try {
        // All seven start before the first wait, so their requests run at once.
        using chain::Search;
        auto bank = chain::search(client, Search::bank, address);
        auto vesting = chain::search(client, Search::vesting, address);
        auto collateral = chain::search(client, Search::collateral, address);
        auto grants = chain::search(client, Search::grants, address);
        auto unjails = chain::search(client, Search::unjails, address);
        auto votes = chain::search(client, Search::votes, address);
        auto contracts = chain::search(client, Search::contracts, address);
        TxSearchResults results;
        results.bank = co_await std::move(bank);
        results.vesting = co_await std::move(vesting);
        results.collateral = co_await std::move(collateral);
        results.grants = co_await std::move(grants);
        results.unjails = co_await std::move(unjails);
        results.votes = co_await std::move(votes);
        results.contracts = co_await std::move(contracts);
        next = AsyncValue<History>::data(buildTxHistory(results, address));
    } catch (...) {
        next = AsyncValue<History>::currentError();
    }
    if (token.alive()) setState(std::move(next));
}

const ProviderFamily<TxHistoryNotifier> txHistoryProvider{
    "txHistoryProvider", [](Ref& ref, const std::string& address) {
        return std::make_shared<TxHistoryNotifier>(ref.read(nodeManagerProvider), address);
    }};

}  // namespace lirma
