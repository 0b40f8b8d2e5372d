/*
 * Shows what a send is about to do and sends it once the user has authenticated. The constructor
 * lays out sender, recipient, amount, fee and, if present, memo from args_, then gives the confirm
 * button the coroutine send as its action. send runs the transaction through sendProvider and
 * pushes the result screen with the outcome. The same provider drives the button's working state
 * and the guard on going back while the transaction is in flight.
 */
#include "presentation/screens/send/confirm_send_screen.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/address_display.h"
#include "presentation/widgets/amount_display.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

// Builds the number digit by digit: "250" gives 2, then 25, then 250. Any other character, be it a
// sign, a dot or a space, makes the whole result 0 instead of a partial number, and an empty
// string also gives 0.
Amount amountOf(const std::string& digits) {
    Amount value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// value may be null, and then the title stands alone; the From row uses this when no wallet is
// active. Otherwise the box becomes the value's parent.
QWidget* row(const QString& label, QWidget* value, const char* name) {
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(6);
    auto* title = new QLabel(label, box);
    setTextStyle(title, TextStyle::LabelLarge, "muted");
    layout->addWidget(title);
    if (value) {
        value->setParent(box);
        layout->addWidget(value);
    }
    return box;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("divider", "true");
    return line;
}

}  // namespace

ConfirmSendScreen::ConfirmSendScreen(ScreenEnv& env, ConfirmSendArgs args)
    : env_(env), args_(std::move(args)) {
    setObjectName("ConfirmSendScreen");
    setTitle(tr("Confirm Send"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::home.pattern)); });

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(0);

    QWidget* from = nullptr;
    if (const auto& active = env_.container->read(activeWalletProvider)->state())
        from = new AddressDisplay(QString::fromStdString(active->address()), true);
    column->addWidget(row(tr("From"), from, "fromRow"));
    column->addWidget(divider());
    column->addWidget(
        row(tr("To"), new AddressDisplay(QString::fromStdString(args_.toAddress), false), "toRow"));
    column->addWidget(divider());
    // Serves the display only: send passes on the original digits from args_, not this number.
    const Amount value = amountOf(args_.amountNlirma);
    auto* amount = new QWidget;
    auto* amountLines = new QVBoxLayout(amount);
    amountLines->setContentsMargins(0, 0, 0, 0);
    amountLines->setSpacing(4);
    amountLines->addWidget(new AmountDisplay(value, true, Theme::font(TextStyle::HeadlineSmall)));
    amountLines->addWidget(AmountDisplay::makeExactLabel(value));
    column->addWidget(row(tr("Amount"), amount, "amountRow"));
    column->addWidget(divider());
    auto* fee = new QLabel(tr("0 LRM"));
    fee->setObjectName("feeText");
    setTextStyle(fee, TextStyle::BodyLarge);
    column->addWidget(row(tr("Fee"), fee, "feeRow"));
    if (!args_.memo.empty()) {
        column->addWidget(divider());
        auto* memo = new WrapAnywhereLabel(QString::fromStdString(args_.memo));
        memo->setObjectName("memoText");
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(row(tr("Memo"), memo, "memoRow"));
    }
    column->addStretch(1);

    confirm_ = new ConfirmAuthButton(&env_, this, tr("Confirm & Send"));
    confirm_->setAction([this]() -> QCoro::Task<> { return send(); });
    confirm_->setPrepare([this] { prepareTxAction(env_, sendProvider); });
    column->addSpacing(24);
    column->addWidget(confirm_);

    // The button follows the provider's state, not the click, so it shows as working for as long
    // as the action is in flight.
    sendSub_ = env_.container->listen(sendProvider, [this](const TxActionState& state) {
        confirm_->setWorking(state.inFlight());
    });
    backGuard_ = guardBackWhileInFlight(env_, this, sendProvider);
}

// Reads the active wallet at the moment of sending and does nothing without one.
QCoro::Task<> ConfirmSendScreen::send() {
    QPointer<ConfirmSendScreen> self(this);
    const auto active = env_.container->read(activeWalletProvider)->state();
    if (!active) co_return;
    ScreenEnv& env = env_;
    const bool shown =
        co_await runTxAction(env, QPointer<PageScaffold>(this), sendProvider,
                             sendAction(active->id(), active->address(), args_.toAddress,
                                        args_.amountNlirma, args_.memo));
    // self is tested before args_ is read again, as the screen may have closed during the wait. In
    // that case, or when runTxAction returns false, no result screen is pushed.
    if (!shown || !self) co_return;
    // Memo and recipient come from this screen's arguments, and withOutcome adds what the
    // provider's state says about the transaction.
    SendResultArgs result;
    result.memo = args_.memo;
    result.recipient = args_.toAddress;
    env.router->push(routes::sendResult,
                     withOutcome(result, env.container->read(sendProvider)->state()));
}

}  // namespace lirma
