/*
 * Keeps a wallet's balance on a timer and wires it up in two ways: one holder that follows the
 * active wallet through the repository, and one per address that queries the node manager's
 * current client itself. Both share the same notifier and differ only in the fetch function handed
 * to it. The timer and the first-frame gate both lead into refresh(), which is the only place that
 * publishes a new state.
 */
#include "state/providers/balance_provider.h"

#include <QCoreApplication>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/network/node_client.h"
#include "core/network/node_manager.h"
#include "data/repositories/balance_repository.h"
#include "data/repositories/chain_queries.h"
#include "state/first_frame_gate.h"
#include "state/providers/active_node_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

BalanceNotifier::BalanceNotifier(std::shared_ptr<BalanceRepository> repository,
                                 std::optional<std::string> address,
                                 std::chrono::milliseconds period)
    : BalanceNotifier([repository = std::move(repository)](
                          std::string a) { return repository->getBalance(std::move(a)); },
                      std::move(address), period) {}

BalanceNotifier::BalanceNotifier(Fetch fetch, std::optional<std::string> address,
                                 std::chrono::milliseconds period)
    : StateNotifier(AsyncValue<BalanceModel>::loading()),
      fetch_(std::move(fetch)),
      address_(std::move(address)) {
    // Without an address no timer is created, so timer_ stays null and onDispose() has to test it.
    if (!address_) return;
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(period);
    QObject::connect(timer_.get(), &QTimer::timeout,
                     [this] { startDetached(nullptr, refresh(), lcState(), "balance refresh"); });
    timer_->start();
    FirstFrameGate::whenOpen(
        timer_.get(), [this] { startDetached(nullptr, refresh(), lcState(), "balance refresh"); });
}

BalanceNotifier::~BalanceNotifier() = default;

void BalanceNotifier::onDispose() {
    if (timer_) timer_->stop();
}

QCoro::Task<> BalanceNotifier::refresh() {
    if (!address_) co_return;
    const auto token = aliveToken();
    // The fetch function and the address are copied into the coroutine frame, because the holder
    // may be disposed while the fetch is pending. After the await no member is touched until the
    // token has been checked.
    Fetch fetch = fetch_;
    const std::string address = *address_;
    AsyncValue<BalanceModel> next = AsyncValue<BalanceModel>::loading();
    try {
        next = AsyncValue<BalanceModel>::data(co_await fetch(address));
    } catch (...) {
        next = AsyncValue<BalanceModel>::currentError();
    }
    if (!token.alive()) co_return;
    // With a balance of 500 on screen, a failed tick leaves 500 there. If the state is still
    // loading, the same failure is published.
    if (next.hasError() && state().hasValue()) co_return;
    setState(std::move(next));
}

const Provider<BalanceRepository> balanceRepositoryProvider{
    "balanceRepositoryProvider",
    [](Ref& ref) { return std::make_shared<BalanceRepository>(ref.read(nodeManagerProvider)); }};

const Provider<std::chrono::milliseconds> balanceRefreshPeriodProvider{
    "balanceRefreshPeriodProvider", [](Ref&) {
        return std::make_shared<std::chrono::milliseconds>(BalanceNotifier::kRefreshPeriod);
    }};

const Provider<BalanceNotifier> balanceProvider{
    "balanceProvider", [](Ref& ref) {
        auto active = ref.watch(activeWalletProvider);
        std::optional<std::string> address;
        if (active->state()) address = active->state()->address();
        return std::make_shared<BalanceNotifier>(ref.read(balanceRepositoryProvider), address,
                                                 *ref.read(balanceRefreshPeriodProvider));
    }};

namespace {

// The parameters are taken by value so that the frame owns them across both awaits. One client
// serves both queries, so the two figures come from the same node client even if the manager
// switches in between. If either query throws, no partial balance is returned.
QCoro::Task<BalanceModel> fetchWalletBalance(std::shared_ptr<NodeManager> nodes,
                                             std::string address) {
    auto client = nodes->client();
    if (!client)
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "No active node").toStdString());
    BalanceModel balance;
    balance.spendable = co_await chain::spendableBalance(client, address);
    balance.vesting = co_await chain::vesting(client, address);
    co_return balance;
}

}  // namespace

const ProviderFamily<BalanceNotifier> walletBalanceProvider{
    "walletBalanceProvider", [](Ref& ref, const std::string& address) {
        // The watched value is not used; watching it is what rebuilds the holder on a node change,
        // which starts again from loading.
        ref.watch(activeNodeProvider);
        auto nodes = ref.read(nodeManagerProvider);
        return std::make_shared<BalanceNotifier>(
            [nodes](std::string a) { return fetchWalletBalance(nodes, std::move(a)); }, address,
            *ref.read(balanceRefreshPeriodProvider));
    }};

}  // namespace lirma
