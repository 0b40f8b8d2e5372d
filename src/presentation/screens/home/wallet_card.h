#pragma once

#include <QString>

#include "data/models/balance_model.h"
#include "data/models/wallet_model.h"
#include "presentation/widgets/clickable_frame.h"
#include "state/async_value.h"
#include "state/state_notifier.h"

class QHBoxLayout;
class QLabel;
class QSpacerItem;

namespace lirma {

class ProviderContainer;
class Spinner;
struct PendingTxsState;

// One wallet on the home screen: its name, its shortened address and its total balance, which
// it follows through `walletBalanceProvider`, and beside it what its pending transactions are
// taking (the balance stays the chain's until their block). Activating it (click, Enter, Space)
// emits `activated`; the home screen decides where that leads.
class WalletCard : public ClickableFrame {
    Q_OBJECT
public:
    WalletCard(ProviderContainer& container, const WalletModel& wallet, QWidget* parent = nullptr);

    // The first 12 characters, "..." and the last 6, whatever the length.
    static QString shortAddress(const QString& address);

    const std::string& walletId() const { return walletId_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showBalance(const AsyncValue<BalanceModel>& balance);
    void showPending(const PendingTxsState& tracked);
    QLabel* balanceLabel();

    std::string walletId_;
    QSpacerItem* badgeSlot_;
    QSpacerItem* chevronSlot_;
    QHBoxLayout* balanceRow_;
    QLabel* balance_ = nullptr;
    Spinner* spinner_;
    Subscription subscription_;
    std::string address_;
    // Made with the first pending transaction of the wallet.
    QLabel* pending_ = nullptr;
    Subscription pendingSub_;
};

}  // namespace lirma
