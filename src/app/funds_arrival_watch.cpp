/*
 * Turns balance updates into desktop notices by comparing each loaded total with the one noted
 * before it for the same address. A change to the wallet list rebuilds the balance subscriptions,
 * and these feed the comparison. Both maps are keyed by address, and a removed wallet leaves them
 * together.
 */
#include "app/funds_arrival_watch.h"

#include <QCoreApplication>

#include "app/desktop_notifications.h"
#include "core/config/constants.h"
#include "state/providers/balance_provider.h"
#include "state/providers/preferences_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

FundsArrivalWatch::FundsArrivalWatch(ProviderContainer& container,
                                     std::shared_ptr<DesktopNotifications> notifications)
    : container_(container), notifications_(std::move(notifications)) {
    walletsSub_ = container_.listen(walletsProvider,
                                    [this](const std::vector<WalletModel>&) { followWallets(); });
    followWallets();
}

FundsArrivalWatch::~FundsArrivalWatch() = default;

void FundsArrivalWatch::followWallets() {
    std::map<std::string, Subscription> kept;
    for (const WalletModel& wallet : container_.read(walletsProvider)->state()) {
        const std::string& address = wallet.address();
        if (kept.count(address)) continue;
        if (auto it = balanceSubs_.find(address); it != balanceSubs_.end()) {
            kept.emplace(address, std::move(it->second));
            continue;
        }
        // The callback holds its own copy of the address, because the reference points into a
        // wallet that may be gone when a balance arrives.
        Subscription sub = container_.listen(
            walletBalanceProvider(address), [this, address](const AsyncValue<BalanceModel>& value) {
                if (const BalanceModel* balance = value.valueOrNull()) onBalance(address, *balance);
            });
        // A balance loaded already is the starting point; otherwise the next rise would pass as a
        // first value and go unreported.
        if (const BalanceModel* now =
                container_.read(walletBalanceProvider(address))->state().valueOrNull()) {
            lastTotal_.emplace(address, now->total());
        }
        kept.emplace(address, std::move(sub));
    }
    // A removed wallet is forgotten: added again later, its balance is a first value again.
    std::erase_if(lastTotal_, [&](const auto& entry) { return !kept.count(entry.first); });
    // Subscriptions of removed wallets are still in the old map and are destroyed with it here.
    balanceSubs_ = std::move(kept);
}

void FundsArrivalWatch::onBalance(const std::string& address, const BalanceModel& balance) {
    const Amount total = balance.total();
    auto [it, first] = lastTotal_.try_emplace(address, total);
    if (first) return;
    const Amount before = it->second;
    // Noted before the checks below, so falls, and rises with the setting off, move the baseline
    // too: totals of 10, 4 and 7 give one notice, for 3.
    it->second = total;
    if (total <= before || !notifications_) return;
    if (!container_.read(preferencesProvider)->state().notifyOnReceive) return;
    // An address no longer in the list stands in for the name.
    std::string name = address;
    for (const WalletModel& wallet : container_.read(walletsProvider)->state()) {
        if (wallet.address() == address) name = wallet.name();
    }
    notifications_->notify(
        QCoreApplication::translate("FundsArrivalWatch", "Funds received"),
        QCoreApplication::translate("FundsArrivalWatch", "%1 received %2 %3")
            .arg(QString::fromStdString(name), QString::fromStdString(formatLrm(total - before)),
                 QString::fromUtf8(constants::displayDenom.data(),
                                   qsizetype(constants::displayDenom.size()))));
}

}  // namespace lirma
