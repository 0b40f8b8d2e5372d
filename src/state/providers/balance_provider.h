#pragma once

#include <QTimer>

#include "core/task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/models/balance_model.h"
#include "state/async_value.h"
#include "state/future_notifier.h"
#include "state/provider_container.h"

namespace lirma {

class BalanceRepository;

// The balance of one address, fetched at once (while the app starts, once its first frame is on
// screen: see FirstFrameGate) and then on every tick of a periodic timer. The
// previous balance stays visible while a refresh runs (the state never goes back to loading),
// and a refresh that fails keeps it; only a balance that never loaded shows the failure.
// Without an address it stays loading and fetches nothing.
class BalanceNotifier : public StateNotifier<AsyncValue<BalanceModel>> {
public:
    static constexpr std::chrono::milliseconds kRefreshPeriod{30'000};
    using Fetch = std::function<QCoro::Task<BalanceModel>(std::string address)>;

    BalanceNotifier(std::shared_ptr<BalanceRepository> repository,
                    std::optional<std::string> address,
                    std::chrono::milliseconds period = kRefreshPeriod);
    BalanceNotifier(Fetch fetch, std::optional<std::string> address,
                    std::chrono::milliseconds period = kRefreshPeriod);
    ~BalanceNotifier() override;

    QCoro::Task<> refresh();
    const std::optional<std::string>& address() const { return address_; }
    bool timerActive() const { return timer_ && timer_->isActive(); }

protected:
    void onDispose() override;

private:
    Fetch fetch_;
    std::optional<std::string> address_;
    std::unique_ptr<QTimer> timer_;
};

extern const Provider<BalanceRepository> balanceRepositoryProvider;
// The refresh period of the active wallet's balance; tests override it.
extern const Provider<std::chrono::milliseconds> balanceRefreshPeriodProvider;
// The active wallet's balance holder, rebuilt (the old one disposed) whenever the active wallet
// changes.
extern const Provider<BalanceNotifier> balanceProvider;
// The home screen's balance per address, refreshed on the same period as the active wallet's.
// A balance that could not be loaded (no node, a failed query) is a failure, never a zero; it
// is fetched again when the active node changes. Invalidate a member to fetch again at once.
extern const ProviderFamily<BalanceNotifier> walletBalanceProvider;

}  // namespace lirma
