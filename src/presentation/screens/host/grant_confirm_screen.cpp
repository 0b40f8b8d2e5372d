/*
 * Shows who grants ML permissions to whom and sends the grant after confirmation. The constructor
 * fills the rows and ties the button to execute(), which runs the action on grantProvider and
 * opens the result page with its outcome. The button's working state and the back guard listen to
 * that same provider, so all of them must keep naming the same one.
 */
#include "presentation/screens/host/grant_confirm_screen.h"

#include <QPointer>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/host_parts.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/widgets/address_display.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

GrantConfirmScreen::GrantConfirmScreen(ScreenEnv& env, std::string granteeAddress)
    : env_(env), grantee_(std::move(granteeAddress)) {
    setObjectName("GrantConfirmScreen");
    setTitle(tr("Confirm Grant"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::grant.pattern)); });

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(0);
    column->addWidget(
        makeCaptionRow(tr("Action"), tr("Grant ML Permissions"), nullptr, "actionValue"));
    column->addWidget(makeDivider(nullptr));
    const std::optional<WalletModel> wallet = env_.container->read(activeWalletProvider)->state();
    // Stays null without an active wallet, in which case execute() sends nothing.
    AddressDisplay* granter = nullptr;
    if (wallet) {
        granter = new AddressDisplay(QString::fromStdString(wallet->address()), true);
        granter->setObjectName("granterValue");
    }
    column->addWidget(makeCaptionRow(tr("Granter"), granter, nullptr));
    column->addWidget(makeDivider(nullptr));
    auto* grantee = new AddressDisplay(QString::fromStdString(grantee_), false);
    grantee->setObjectName("granteeValue");
    column->addWidget(makeCaptionRow(tr("Grantee"), grantee, nullptr));
    column->addWidget(makeDivider(nullptr));
    // This and the permission count below are fixed texts. grantAction is given only the wallet
    // and the grantee, so a change to the terms it grants has to be repeated here.
    column->addWidget(makeCaptionRow(tr("Expiration"), tr("2 years"), nullptr, "expirationValue"));
    column->addWidget(makeDivider(nullptr));
    column->addWidget(
        makeCaptionRow(tr("Permissions"), tr("27 ML operations"), nullptr, "permissionsValue"));
    column->addStretch(1);
    column->addSpacing(24);

    confirm_ = new ConfirmAuthButton(&env_, this, tr("Confirm & Grant"));
    confirm_->setAction([this]() { return execute(); });
    confirm_->setPrepare([this] { prepareTxAction(env_, grantProvider); });
    column->addWidget(confirm_);
    // The callback uses confirm_, which has no initial value in the header, so the button must be
    // created first.
    stateSub_ = env_.container->listen(grantProvider, [this](const TxActionState& state) {
        confirm_->setWorking(state.inFlight());
    });
    backGuard_ = guardBackWhileInFlight(env_, this, grantProvider);
}

QCoro::Task<void> GrantConfirmScreen::execute() {
    // Turns null if the screen is destroyed while the action runs, which the check after the
    // co_await relies on.
    QPointer<GrantConfirmScreen> self(this);
    const std::optional<WalletModel> wallet = env_.container->read(activeWalletProvider)->state();
    if (!wallet) co_return;
    // Taken before the wait so that the code after it does not go through this.
    ScreenEnv& env = env_;
    const bool shown = co_await runTxAction(env, QPointer<PageScaffold>(this), grantProvider,
                                            grantAction(wallet->id(), wallet->address(), grantee_));
    if (!shown || !self) co_return;
    // The provider is read again here, after the action, so that the result page receives the
    // state it ended in and not the one from before the wait.
    env.router->push(routes::grantResult,
                     withOutcome(GrantResultArgs{}, env.container->read(grantProvider)->state()));
}

}  // namespace lirma
