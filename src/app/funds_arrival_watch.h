#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/models/balance_model.h"
#include "state/state_notifier.h"

namespace lirma {

class DesktopNotifications;
class ProviderContainer;

// Tells the desktop when funds arrive on a wallet: a wallet's balance (spendable and vesting)
// that goes up from one loaded value to the next. The first value of a wallet is only noted, a
// failed load changes nothing, and nothing is shown while the "Notify when funds arrive"
// setting is off. The balances are the ones home shows, refreshed on their period.
class FundsArrivalWatch {
public:
    FundsArrivalWatch(ProviderContainer& container,
                      std::shared_ptr<DesktopNotifications> notifications);
    ~FundsArrivalWatch();

private:
    void followWallets();
    void onBalance(const std::string& address, const BalanceModel& balance);

    ProviderContainer& container_;
    std::shared_ptr<DesktopNotifications> notifications_;
    Subscription walletsSub_;
    std::map<std::string, Subscription> balanceSubs_;
    std::map<std::string, Amount> lastTotal_;
};

}  // namespace lirma
