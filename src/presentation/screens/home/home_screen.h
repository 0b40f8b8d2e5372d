#pragma once

#include <QPointer>
#include <optional>
#include <vector>

#include "core/task.h"

#include "core/network/node_model.h"
#include "data/models/wallet_model.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/record_list_model.h"
#include "state/state_notifier.h"

class QStackedWidget;
class QVBoxLayout;

namespace lirma {

class NodeBar;
class RefreshableList;

// The wallet list: the active node's health, one card per wallet with its balance, and
// "Add Wallet"; without wallets, an invitation to create one.
class HomeScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit HomeScreen(ScreenEnv& env);

protected:
    void pageShown() override;

private:
    void buildEmptyView();
    void tellRestoredWallets();
    void showWallets(const std::vector<WalletModel>& wallets);
    void showNode(const std::optional<NodeModel>& node);
    void openWallet(const std::string& id);
    QCoro::Task<void> refresh();

    static constexpr int kRestoredNoticeMs = 10000;

    ScreenEnv& env_;
    QStackedWidget* views_;
    QWidget* empty_;
    RefreshableList* list_;
    QVBoxLayout* nodeSlot_;
    RecordListModel<WalletModel>* cards_;
    QPointer<NodeBar> nodeBar_;
    std::optional<std::vector<WalletModel>> wallets_;
    std::optional<NodeModel> activeNode_;
    Subscription walletsSub_;
    Subscription nodesSub_;
};

}  // namespace lirma
