/*
 * Collects an amount to add to or take out of the active wallet's collateral and pushes the
 * confirm route once it passes validation. The wallet listener feeds follow(), which keeps a
 * single collateral subscription pointed at the current address. The input's MAX source and next()
 * both read their limits through spendable() and collateral(), so the button and the check use the
 * same figures. Limits are read from the providers at the moment of use rather than cached here,
 * and a figure that is not loaded travels as nullopt instead of zero.
 */
#include "presentation/screens/host/collateral_amount_screen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/theme.h"
#include "presentation/widgets/amount_input.h"
#include "state/providers/balance_provider.h"
#include "state/providers/collateral_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

QString lrmText(const Amount& amount) {
    return QString::fromStdString(formatLrm(amount)) + QStringLiteral(" LRM");
}

}  // namespace

// The two directions treat a missing limit differently. A deposit with no spendable figure passes,
// while a withdrawal with no collateral figure is refused. Both comparisons are strict, so the
// full limit is accepted: with a limit of 500, 500 passes and 501 fails.
QString validateCollateralAmount(const QString& text, AmountUnit unit, bool isDeposit,
                                 const std::optional<Amount>& spendable,
                                 const std::optional<Amount>& collateral) {
    const AmountCheck check = checkAmountText(text, unit);
    if (!check.amount) return check.error;
    if (isDeposit) {
        if (spendable && *check.amount > *spendable)
            return QCoreApplication::translate("lirma::CollateralAmountScreen",
                                               "Insufficient balance");
    } else if (!collateral) {
        return QCoreApplication::translate("lirma::CollateralAmountScreen",
                                           "Current collateral not loaded yet");
    } else if (*check.amount > *collateral) {
        return QCoreApplication::translate("lirma::CollateralAmountScreen",
                                           "Exceeds current collateral");
    }
    return {};
}

CollateralAmountScreen::CollateralAmountScreen(ScreenEnv& env, bool isDeposit)
    : env_(env), isDeposit_(isDeposit) {
    setObjectName("CollateralAmountScreen");
    setTitle(isDeposit ? tr("Deposit Collateral") : tr("Withdraw Collateral"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::collateral.pattern)); });

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(16);
    // The label exists only for withdrawals and is created before the wallet listener below, whose
    // collateral callback writes to it. In deposit mode current_ stays null.
    if (!isDeposit) {
        current_ = new QLabel;
        current_->setObjectName("currentCollateral");
        setTextStyle(current_, TextStyle::BodyMedium, "muted");
        column->addWidget(current_);
    }
    walletSub_ = env_.container->listen(activeWalletProvider,
                                        [this](const std::optional<WalletModel>& wallet) {
                                            follow(wallet ? wallet->address() : std::string());
                                        });
    if (isDeposit) {
        // Starts the balance on entry, so MAX and the balance check have it by the time they run.
        balanceSub_ = env_.container->listen(balanceProvider, [](const auto&) {});
    }
    input_ = new AmountInput;
    // Runs when the input asks for its maximum, so it reflects the wallet and figures of that
    // moment; nullopt means the limit is not known yet.
    input_->setMaxSource([this]() -> std::optional<Amount> {
        if (isDeposit_) return spendable();
        return collateral();
    });
    column->addWidget(input_);
    column->addSpacing(8);

    auto* go = new QPushButton(tr("Continue"));
    go->setObjectName("continueButton");
    go->setProperty("buttonSize", "large");
    go->setCursor(Qt::PointingHandCursor);
    connect(go, &QPushButton::clicked, this, &CollateralAmountScreen::next);
    column->addWidget(go);
    column->addStretch(1);
    setSubmitAction([this] { next(); });
}

std::optional<Amount> CollateralAmountScreen::spendable() const {
    const auto& balance = env_.container->read(balanceProvider)->state();
    if (const BalanceModel* b = balance.valueOrNull()) return b->spendable;
    return std::nullopt;
}

// Requires both a followed address and a loaded state, so a balance still being fetched is never
// mistaken for zero collateral.
std::optional<Amount> CollateralAmountScreen::collateral() const {
    if (address_.empty()) return std::nullopt;
    const CollateralState& s = env_.container->read(collateralProvider(address_))->state();
    if (!s.loaded) return std::nullopt;
    return s.collateral;
}

void CollateralAmountScreen::follow(const std::string& address) {
    // A repeated notification for the same wallet keeps the running subscription. The same address
    // without an active one still falls through and subscribes, unless it is empty.
    if (address == address_ && (sub_.active() || address.empty())) return;
    address_ = address;
    // Dropping the old subscription first means that with no active wallet nothing is followed,
    // and the previous wallet's updates stop reaching the label.
    sub_.reset();
    if (!address_.empty()) {
        sub_ = env_.container->listen(collateralProvider(address_), [this](const CollateralState&) {
            if (!current_) return;
            const std::optional<Amount> figure = collateral();
            current_->setText(
                tr("Current collateral: %1").arg(figure ? lrmText(*figure) : QStringLiteral("--")));
        });
    }
}

void CollateralAmountScreen::next() {
    const QString error =
        validateCollateralAmount(input_->text(), input_->unit(), isDeposit_,
                                 isDeposit_ ? spendable() : std::nullopt, collateral());
    // Set even when the error is empty, so a message from an earlier attempt does not outlive a
    // valid amount.
    input_->setErrorText(error);
    if (!error.isEmpty()) return;
    const AmountCheck check = input_->check();
    // The amount travels as a decimal string of the parsed value, not the typed text, so the
    // chosen unit is already applied. Dereferencing it relies on the validation above having
    // passed.
    env_.router->push(routes::collateralConfirm,
                      CollateralConfirmArgs{check.amount->str(), isDeposit_});
}

}  // namespace lirma
