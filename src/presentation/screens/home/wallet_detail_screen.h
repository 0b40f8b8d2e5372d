#pragma once

#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "core/task.h"

#include "data/models/balance_model.h"
#include "data/models/tx_history_filter.h"
#include "data/models/tx_history_model.h"
#include "data/models/wallet_model.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/async_value.h"
#include "state/providers/tx_history_provider.h"
#include "state/state_notifier.h"

class QMenu;
class QToolButton;
class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace lirma {

class RefreshableList;
class TxHistoryList;

// One wallet: its address, the active wallet's balance, the buttons to send, receive and reach
// the host tools, and the merged history. The title bar's menu reveals the seed phrase (after
// authentication), renames and deletes the wallet.
class WalletDetailScreen : public PageScaffold {
    Q_OBJECT
public:
    WalletDetailScreen(ScreenEnv& env, std::string walletId);

    QMenu* menu() const { return menu_; }
    TxHistoryList* historyList() const { return historyList_; }
    bool showLrm() const { return showLrm_; }

    // The history's tools: a kind and a search text narrow what the list shows; "load more"
    // asks the node for older entries; the export writes the whole history to a CSV file (the
    // save dialog asks where, `exportHistoryTo` skips it).
    void setHistoryFilter(TxKindFilter kind, const QString& text);
    QCoro::Task<> loadMoreHistory();
    QCoro::Task<> exportHistory();
    QCoro::Task<> exportHistoryTo(QString path);

    // The context menu of a history row: copy its hash, open its details and, when the
    // deployment names a block explorer, open it there. Deletes itself once closed.
    QMenu* entryMenu(int row);

    // The menu's three actions, also reachable from tests.
    QCoro::Task<> showSeedPhrase();
    QCoro::Task<> renameWallet();
    QCoro::Task<> deleteWallet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onWallets(const std::vector<WalletModel>& wallets);
    void build(const WalletModel& wallet);
    void clearBody();
    void showBalance();
    void showHistory();
    void openEntry(int row);
    void showEntryMenu(const QPoint& position);
    QCoro::Task<> refresh();

    ScreenEnv& env_;
    std::string walletId_;
    std::optional<WalletModel> wallet_;
    std::size_t walletCount_ = 0;
    bool showLrm_ = true;
    bool showingMissing_ = false;

    QMenu* menu_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    RefreshableList* list_ = nullptr;
    QWidget* balanceArea_ = nullptr;
    QVBoxLayout* balanceLayout_ = nullptr;
    QWidget* historyArea_ = nullptr;
    QVBoxLayout* historyLayout_ = nullptr;
    TxHistoryList* historyList_ = nullptr;
    QComboBox* historyKind_ = nullptr;
    QLineEdit* historySearch_ = nullptr;
    QPushButton* loadMore_ = nullptr;
    QLabel* historyNote_ = nullptr;
    TxHistoryFilter historyFilter_;

    AsyncValue<BalanceModel> balance_ = AsyncValue<BalanceModel>::loading();
    AsyncValue<TxHistory> history_ = AsyncValue<TxHistory>::loading();
    Subscription walletsSub_;
    Subscription balanceSub_;
    Subscription historySub_;
    Subscription pendingSub_;
    Subscription contactsSub_;
    // The wallet's own transactions no block has included yet: at the top of the history, and
    // what they take shown beside the balance.
    std::vector<TxHistoryItem> pending_;
    Amount pendingOutgoing_ = 0;
    std::string historyAddress_;
};

}  // namespace lirma
