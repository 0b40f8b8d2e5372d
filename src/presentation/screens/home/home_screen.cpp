#include "presentation/screens/home/home_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/home/node_bar.h"
#include "presentation/screens/home/wallet_card.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/model_row_column.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/refreshable_list.h"
#include "state/provider_container.h"
#include "state/providers/balance_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

HomeScreen::HomeScreen(ScreenEnv& env) : env_(env) {
    setObjectName("HomeScreen");
    setTitle(tr("Lirma Wallet"));
    addRefreshButton();
    addAction(
        Icon::Settings, tr("Settings"), [this] { env_.router->push(routes::settings); },
        "settingsButton");

    // Widgets are made inside what holds them: one moved into another widget is styled anew.
    views_ = new QStackedWidget(bodyLayout()->parentWidget());

    // The "no wallets" view gets its content when it is first needed.
    empty_ = new QWidget(views_);
    views_->addWidget(empty_);

    // The list: node bar, cards, "Add Wallet".
    list_ = new RefreshableList(views_, 16);
    list_->setRefreshHandler([this]() { return refresh(); });
    QVBoxLayout* content = list_->contentLayout();
    nodeSlot_ = new QVBoxLayout;
    nodeSlot_->setContentsMargins(0, 0, 0, 0);
    content->addLayout(nodeSlot_);
    // A renamed wallet rebuilds its own card; the others stay.
    cards_ = new RecordListModel<WalletModel>([](const WalletModel& w) { return w.id(); }, this);
    QWidget* column = content->parentWidget();
    auto* cards = new ModelRowColumn(
        cards_,
        [this](int row) {
            const WalletModel& wallet = cards_->record(row);
            auto* card = new WalletCard(*env_.container, wallet);
            connect(card, &WalletCard::activated, this,
                    [this, id = wallet.id()] { openWallet(id); });
            return card;
        },
        column);
    cards->setSpacing(12);
    content->addWidget(cards);
    auto* add =
        new QPushButton(makeIcon(Icon::Plus, &ColorScheme::primary), tr("Add Wallet"), column);
    add->setObjectName("addWalletButton");
    add->setProperty("variant", "outlined");
    add->setProperty("buttonSize", "large");
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QPushButton::clicked, this,
            [this] { env_.router->push(routes::onboardingCreate); });
    content->addWidget(add);
    views_->addWidget(list_);
    bodyLayout()->addWidget(views_);
}

void HomeScreen::pageShown() {
    tellRestoredWallets();
    // The cards and the node bar are made once the page is in the window: a widget shown or
    // measured before is styled twice, since the page's move into the window styles it anew.
    // The router shows the page before its first frame, so no frame shows it without them.
    if (walletsSub_.active()) return;
    walletsSub_ = env_.container->listen(
        walletsProvider, [this](const std::vector<WalletModel>& w) { showWallets(w); });
    nodesSub_ = env_.container->listen(
        nodesProvider, [this](const NodeState& state) { showNode(state.activeNode); });
}

void HomeScreen::tellRestoredWallets() {
    // Once: the list is emptied as soon as it was shown.
    auto check = env_.container->read(walletStoreCheckProvider);
    WalletStoreCheck found = check->state();
    if (found.restored.empty()) return;
    QStringList addresses;
    for (const WalletModel& wallet : found.restored) {
        addresses << WalletCard::shortAddress(QString::fromStdString(wallet.address()));
    }
    showNotice(this,
               tr("Wallets restored from their seed phrases in the credential store: %1")
                   .arg(addresses.join(QStringLiteral(", "))),
               kRestoredNoticeMs);
    found.restored.clear();
    check->set(std::move(found));
}

void HomeScreen::buildEmptyView() {
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->setContentsMargins(24, 24, 24, 24);
    emptyLayout->setSpacing(16);
    emptyLayout->addStretch();
    auto* icon = new QLabel(empty_);
    icon->setObjectName("noWalletsIcon");
    icon->setPixmap(iconPixmap(Icon::Wallet, 80, Theme::scheme().outline));
    icon->setFixedSize(80, 80);
    emptyLayout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* none = new QLabel(tr("No wallets yet"), empty_);
    none->setObjectName("noWallets");
    none->setAlignment(Qt::AlignCenter);
    setTextStyle(none, TextStyle::TitleLarge, "muted");
    emptyLayout->addWidget(none);
    emptyLayout->addSpacing(8);
    auto* create =
        new QPushButton(makeIcon(Icon::Plus, &ColorScheme::onPrimary), tr("Create Wallet"), empty_);
    create->setObjectName("createWalletButton");
    create->setCursor(Qt::PointingHandCursor);
    create->setMinimumWidth(200);
    connect(create, &QPushButton::clicked, this,
            [this] { env_.router->go(routes::onboardingCreate); });
    emptyLayout->addWidget(create, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
}

void HomeScreen::showWallets(const std::vector<WalletModel>& wallets) {
    // The list publishes on every change, also when only the active wallet moved; the cards
    // stay as they are then.
    if (wallets_ && *wallets_ == wallets) return;
    wallets_ = wallets;
    if (wallets.empty() && !empty_->layout()) buildEmptyView();
    views_->setCurrentIndex(wallets.empty() ? 0 : 1);
    cards_->setRecords(wallets);
}

void HomeScreen::showNode(const std::optional<NodeModel>& node) {
    if (nodeBar_ && activeNode_ == node) return;
    activeNode_ = node;
    clearLayout(nodeSlot_);
    if (!node) return;
    auto* bar = new NodeBar(*node);
    connect(bar, &NodeBar::activated, this, [this] { env_.router->push(routes::settingsNodes); });
    nodeBar_ = bar;
    nodeSlot_->addWidget(nodeBar_);
}

void HomeScreen::openWallet(const std::string& id) {
    env_.container->read(walletsProvider)->setActive(id);
    env_.router->push(routes::wallet, WalletArgs{id});
}

QCoro::Task<void> HomeScreen::refresh() {
    if (wallets_) {
        for (const WalletModel& wallet : *wallets_)
            env_.container->invalidate(walletBalanceProvider(wallet.address()));
    }
    co_return;
}

}  // namespace lirma
