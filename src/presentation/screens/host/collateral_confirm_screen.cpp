/*
 * Shows what a deposit or withdrawal is about to do and sends it after confirmation. The
 * constructor fills the caption rows and wires the confirm button to execute(), which runs the
 * action through collateralActionProvider and then opens the result page. The same provider drives
 * the button's working state and the back guard, so both follow the action itself and not the
 * progress of the coroutine.
 */
#include "presentation/screens/host/collateral_confirm_screen.h"

#include <QPointer>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/host_parts.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/address_display.h"
#include "presentation/widgets/amount_display.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

CollateralConfirmScreen::CollateralConfirmScreen(ScreenEnv& env, std::string amountNlirma,
                                                 bool isDeposit)
    : env_(env), amountNlirma_(std::move(amountNlirma)), isDeposit_(isDeposit) {
    setObjectName("CollateralConfirmScreen");
    setTitle(isDeposit ? tr("Confirm Deposit") : tr("Confirm Withdraw"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::collateral.pattern)); });

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(0);
    column->addWidget(makeCaptionRow(
        tr("Action"), isDeposit ? tr("Deposit Collateral") : tr("Withdraw Collateral"), nullptr,
        "actionValue"));
    column->addWidget(makeDivider(nullptr));
    const std::optional<WalletModel> wallet = env_.container->read(activeWalletProvider)->state();
    // Stays null when there is no active wallet; execute() then ends early too.
    AddressDisplay* address = nullptr;
    if (wallet) {
        address = new AddressDisplay(QString::fromStdString(wallet->address()), true);
        address->setObjectName("addressValue");
    }
    column->addWidget(makeCaptionRow(tr("Address"), address, nullptr));
    column->addWidget(makeDivider(nullptr));
    // Builds the number for the two amount labels only: "1250" goes 1, 12, 125, 1250, and an empty
    // text gives 0. execute() passes on the original string, not this number.
    Amount amount = 0;
    // The route is only built from a validated form, so the text is plain decimal digits.
    for (char c : amountNlirma_) {
        if (c >= '0' && c <= '9') amount = amount * 10 + (c - '0');
    }
    auto* amountValue = new AmountDisplay(amount, true, Theme::font(TextStyle::TitleLarge));
    amountValue->setObjectName("amountValue");
    column->addWidget(makeCaptionRow(tr("Amount"), amountValue, nullptr));
    column->addWidget(AmountDisplay::makeExactLabel(amount));
    column->addWidget(makeDivider(nullptr));
    // Fixed text, not read from the action, so it has to be kept in step with the fee the action
    // really carries.
    column->addWidget(makeCaptionRow(tr("Fee"), QStringLiteral("0 LRM"), nullptr, "feeValue"));
    column->addStretch(1);
    column->addSpacing(24);

    confirm_ = new ConfirmAuthButton(
        &env_, this, isDeposit ? tr("Confirm & Deposit") : tr("Confirm & Withdraw"));
    confirm_->setAction([this]() { return execute(); });
    confirm_->setPrepare([this] { prepareTxAction(env_, collateralActionProvider); });
    column->addWidget(confirm_);
    // Registered after confirm_ is assigned: the callback dereferences it, and the header gives
    // that pointer no initial value.
    stateSub_ = env_.container->listen(
        collateralActionProvider,
        [this](const TxActionState& state) { confirm_->setWorking(state.inFlight()); });
    backGuard_ = guardBackWhileInFlight(env_, this, collateralActionProvider);
}

QCoro::Task<void> CollateralConfirmScreen::execute() {
    QPointer<CollateralConfirmScreen> self(this);
    const std::optional<WalletModel> wallet = env_.container->read(activeWalletProvider)->state();
    if (!wallet) co_return;
    // These locals live in the coroutine frame, so the code after the co_await does not need
    // members of a screen that may have been destroyed meanwhile.
    ScreenEnv& env = env_;
    const bool isDeposit = isDeposit_;
    const bool shown = co_await runTxAction(
        env, QPointer<PageScaffold>(this), collateralActionProvider,
        collateralAction(wallet->id(), wallet->address(), amountNlirma_, isDeposit));
    // Going back may have deleted the screen during the wait; the result page opens only from a
    // screen that still exists.
    if (!shown || !self) co_return;
    CollateralResultArgs args;
    args.isDeposit = isDeposit;
    env.router->push(routes::collateralResult,
                     withOutcome(args, env.container->read(collateralActionProvider)->state()));
}

}  // namespace lirma
