/*
 * Shows the collateral of the active wallet with its unbonding entries, and leads to the deposit
 * and withdraw pages. Control runs in a chain: the active wallet's address goes to follow(), which
 * listens to that address's collateralProvider, and each change there calls showState() to redraw
 * from the provider's current state. Fetching is separate: load() only starts it, and the result
 * comes back through the same listener. The widgets are built once; only the unbonding section is
 * rebuilt on a redraw.
 */
#include "presentation/screens/host/collateral_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/proposal_presentation.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/refreshable_list.h"
#include "presentation/widgets/spinner.h"
#include "state/providers/collateral_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

QString lrmText(const Amount& amount) {
    return QString::fromStdString(formatLrm(amount)) + QStringLiteral(" LRM");
}

}  // namespace

CollateralScreen::CollateralScreen(ScreenEnv& env) : env_(env) {
    setObjectName("CollateralScreen");
    setTitle(tr("Collateral"));
    addRefreshButton();
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::host.pattern)); });

    list_ = new RefreshableList(this, 24);
    list_->setObjectName("collateralList");
    // The pull indicator does not wait for the figures.
    list_->setRefreshHandler([this]() -> QCoro::Task<void> {
        load();
        co_return;
    });
    bodyLayout()->addWidget(list_, 1);
    QVBoxLayout* column = list_->contentLayout();

    auto* card = new QFrame;
    card->setObjectName("collateralCard");
    card->setProperty("card", "flat");
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(8);
    auto* caption = new QLabel(tr("Current Collateral"), card);
    setTextStyle(caption, TextStyle::LabelLarge, "muted");
    cardLayout->addWidget(caption);
    figure_ = new QLabel(card);
    figure_->setObjectName("collateralAmount");
    QFont figureFont = Theme::font(TextStyle::HeadlineMedium);
    figureFont.setBold(true);
    figure_->setFont(figureFont);
    figure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cardLayout->addWidget(figure_);
    // Shares the card with the figure; showState() makes exactly one of the two visible.
    figureSpinner_ = new Spinner(32, card);
    figureSpinner_->setObjectName("collateralLoading");
    cardLayout->addWidget(figureSpinner_, 0, Qt::AlignLeft);
    column->addWidget(card);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    deposit_ = new QPushButton(makeIcon(Icon::Plus, &ColorScheme::onPrimary), tr("Deposit"));
    deposit_->setObjectName("depositButton");
    deposit_->setMinimumHeight(48);
    deposit_->setCursor(Qt::PointingHandCursor);
    connect(deposit_, &QPushButton::clicked, this,
            [this] { env_.router->push(routes::collateralDeposit); });
    withdraw_ = new QPushButton(makeIcon(Icon::Minus, &ColorScheme::primary), tr("Withdraw"));
    withdraw_->setObjectName("withdrawButton");
    withdraw_->setProperty("variant", "outlined");
    withdraw_->setMinimumHeight(48);
    withdraw_->setCursor(Qt::PointingHandCursor);
    connect(withdraw_, &QPushButton::clicked, this,
            [this] { env_.router->push(routes::collateralWithdraw); });
    buttons->addWidget(deposit_, 1);
    buttons->addWidget(withdraw_, 1);
    column->addLayout(buttons);

    // Only the empty container is made here. showState() fills it and hides it while nothing is
    // unbonding.
    unbonding_ = new QWidget;
    unbonding_->setObjectName("unbondingSection");
    unbondingLayout_ = new QVBoxLayout(unbonding_);
    unbondingLayout_->setContentsMargins(0, 8, 0, 0);
    unbondingLayout_->setSpacing(8);
    column->addWidget(unbonding_);

    empty_ = new QWidget;
    empty_->setObjectName("noCollateral");
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->setContentsMargins(0, 32, 0, 0);
    auto* shield = new QLabel(empty_);
    shield->setAlignment(Qt::AlignCenter);
    shield->setPixmap(iconPixmap(Icon::Shield, 56, Theme::scheme().onSurfaceVariant));
    emptyLayout->addWidget(shield);
    auto* emptyText = new QLabel(tr("No collateral yet"), empty_);
    emptyText->setObjectName("noCollateralText");
    emptyText->setAlignment(Qt::AlignCenter);
    setTextStyle(emptyText, TextStyle::BodyLarge, "muted");
    emptyLayout->addWidget(emptyText);
    column->addWidget(empty_);

    // Comes last because follow() can reach showState(), which uses nearly all the widgets above,
    // and their pointers have no initial value. A missing wallet is passed on as an empty address.
    walletSub_ = env_.container->listen(activeWalletProvider,
                                        [this](const std::optional<WalletModel>& wallet) {
                                            follow(wallet ? wallet->address() : std::string());
                                        });
}

// Moves the screen to another address. A wallet change that keeps the address, such as a new name,
// returns early while the subscription is active, so the listener is not set up again. An empty
// address means no wallet and leaves the screen without a collateral subscription.
void CollateralScreen::follow(const std::string& address) {
    if (address == address_ && (sub_.active() || address.empty())) return;
    address_ = address;
    // The old address is dropped before the new one is followed, so its later changes no longer
    // redraw this screen.
    sub_.reset();
    if (!address_.empty()) {
        // The state handed to the callback is ignored: showState() reads it again by address_,
        // which lets it also be called with no wallet at all.
        sub_ = env_.container->listen(collateralProvider(address_),
                                      [this](const CollateralState&) { showState(); });
    }
    // Needed when the address became empty: no listener is left to clear the previous wallet's
    // figures.
    showState();
}

// Starts the first fetch only. The flag is set before the load is queued, so showing the page
// again cannot queue a second one.
void CollateralScreen::pageShown() {
    if (loadedOnce_) return;
    loadedOnce_ = true;
    // Figures kept from an earlier visit are fetched again; a holder just built is loading.
    QTimer::singleShot(0, this, [this] { load(); });
}

// Starts the fetch and returns without waiting for it. Without a wallet there is no address to ask
// for, so nothing happens.
void CollateralScreen::load() {
    if (address_.empty()) return;
    startDetached(this, env_.container->read(collateralProvider(address_))->load(),
                  "collateral load");
}

void CollateralScreen::showState() {
    const CollateralState s = address_.empty()
                                  ? CollateralState{}
                                  : env_.container->read(collateralProvider(address_))->state();
    // True only before the first figure arrives. On a later refresh (isLoading and loaded both
    // true) the old figure stays visible instead of giving way to the spinner.
    const bool waiting = s.isLoading && !s.loaded;
    figureSpinner_->setVisible(waiting);
    figure_->setVisible(!waiting);
    // A figure that never loaded is not a zero.
    figure_->setText(s.loaded ? lrmText(s.collateral) : QStringLiteral("--"));
    // Unlike the figure, the buttons are blocked during every load, including a refresh that still
    // shows the earlier amount.
    deposit_->setEnabled(!s.isLoading);
    withdraw_->setEnabled(!s.isLoading);

    // The entries are made anew on each call, so the old ones must go first or every redraw would
    // add the list again.
    clearLayout(unbondingLayout_);
    unbonding_->setVisible(!s.unbonding.empty());
    if (!s.unbonding.empty()) {
        auto* heading = new QLabel(tr("Unbonding"), unbonding_);
        setTextStyle(heading, TextStyle::TitleMedium);
        unbondingLayout_->addWidget(heading);
        for (const UnbondingEntry& entry : s.unbonding) {
            auto* card = new QFrame(unbonding_);
            card->setObjectName("unbondingEntry");
            card->setProperty("card", "flat");
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(16, 12, 16, 12);
            row->setSpacing(16);
            auto* sign = new QLabel(card);
            sign->setPixmap(iconPixmap(Icon::Hourglass, 24, toneColor(ChipTone::Orange)));
            row->addWidget(sign);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* amount = new QLabel(lrmText(entry.amount), card);
            amount->setObjectName("unbondingAmount");
            setTextStyle(amount, TextStyle::TitleMedium);
            texts->addWidget(amount);
            auto* epoch = new QLabel(tr("Completion epoch: %1").arg(entry.completionEpoch), card);
            epoch->setObjectName("unbondingEpoch");
            setTextStyle(epoch, TextStyle::BodySmall, "muted");
            texts->addWidget(epoch);
            row->addLayout(texts, 1);
            unbondingLayout_->addWidget(card);
        }
    }
    // Needs a finished load that found nothing. With 0 collateral but one entry still unbonding
    // the hint stays hidden, and so it does after a first load that failed, where the figure reads
    // "--".
    empty_->setVisible(s.loaded && !s.isLoading && s.collateral == 0 && s.unbonding.empty());
}

}  // namespace lirma
