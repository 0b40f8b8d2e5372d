/*
 * Checks and unjails the active wallet's validator on one screen with two stacked pages: check and
 * confirmation first, outcome second. The answer to the jailed check arrives through a listener
 * that rebuilds the first page, and the button created there starts confirm, which authenticates
 * and then awaits execute. execute sends the transaction and follows its outcome onto the second
 * page, from which Retry leads back. The flags jailed_, authenticating_, executing_ and
 * showResult_ hold the progress, and refreshView turns them into what is visible and enabled, so a
 * change to a flag must be followed by a call to it.
 */
#include "presentation/screens/host/unjail_screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/host_parts.h"
#include "presentation/screens/host/tx_result_view.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/spinner.h"
#include "state/flows/address_rules.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/unjail_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

UnjailScreen::UnjailScreen(ScreenEnv& env) : env_(env) {
    setObjectName("UnjailScreen");
    setTitle(tr("Unjail Validator"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::host.pattern)); });

    if (const auto wallet = env_.container->read(activeWalletProvider)->state()) {
        address_ = wallet->address();
        // A stored address that does not decode has no validator.
        valoper_ = validatorAddressOf(address_).value_or("");
    }

    stack_ = new QStackedWidget(this);
    confirmHost_ = new QWidget(stack_);
    confirmLayout_ = new QVBoxLayout(confirmHost_);
    confirmLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(confirmHost_);
    result_ = new TxResultView;
    result_->setObjectName("unjailResult");
    stack_->addWidget(new ResponsiveCenter(result_, Theme::kMaxContentWidth, 0, stack_));
    connect(result_, &TxResultView::done, this,
            [this] { env_.router->popOr(std::string(routes::host.pattern)); });
    connect(result_, &TxResultView::retry, this, &UnjailScreen::retry);
    bodyLayout()->addWidget(stack_, 1);

    // Comes after the widgets are built, because showCheck uses confirmLayout_ and stack_ as soon
    // as it is called. The listener ignores the value it is handed, as showCheck reads the
    // provider itself.
    sub_ = env_.container->listen(validatorJailedProvider(address_),
                                  [this](const auto&) { showCheck(); });
    backGuard_ = guardBackWhileInFlight(env_, this, unjailProvider);
    // Refreshing is ignored while a transaction runs or its result is shown: a new answer would
    // rebuild the confirmation page, spinner included, in the middle of the action.
    setRefreshAction([this] {
        if (!executing_ && !showResult_) {
            env_.container->invalidate(validatorJailedProvider(address_));
        }
    });
}

// Rebuilds the confirmation page from the provider's current answer. The two pointers are reset
// before the layout is cleared, because the loading branch returns without making new widgets and
// refreshView would otherwise reach for the old ones.
void UnjailScreen::showCheck() {
    button_ = nullptr;
    progress_ = nullptr;
    clearLayout(confirmLayout_);
    const auto& answer = env_.container->read(validatorJailedProvider(address_))->state();
    if (answer.isLoading()) {
        auto* spinner = new Spinner(40, confirmHost_);
        spinner->setObjectName("jailCheckLoading");
        confirmLayout_->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    // A failed check reads as "not found".
    std::optional<bool> jailed;
    // Keeps three cases apart: empty when there is no answer to use, true when jailed, false when
    // not.
    if (const auto* value = answer.valueOrNull()) jailed = *value;
    // "Not found" becomes false here, which keeps the button disabled, while the card below still
    // tells all three cases apart.
    jailed_ = jailed.value_or(false);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    confirmLayout_->addWidget(
        new ResponsiveCenter(column, Theme::kMaxContentWidth, 24, confirmHost_));
    QFrame* card = nullptr;
    if (!jailed) {
        card = makeNoticeCard(Icon::Question, toneColor(ChipTone::Grey),
                              tr("Validator not found on chain. Make sure your validator has "
                                 "been created."),
                              column);
        card->setProperty("answer", "notFound");
    } else if (*jailed) {
        card = makeNoticeCard(Icon::Warning, QColor(0xE0, 0x9B, 0x12),
                              tr("Your validator is jailed. Send an unjail transaction to resume "
                                 "operations."),
                              column);
        card->setProperty("answer", "jailed");
    } else {
        card = makeNoticeCard(Icon::Success, toneColor(ChipTone::Green),
                              tr("Your validator is not jailed. No action needed."), column);
        card->setProperty("answer", "notJailed");
    }
    card->setObjectName("jailCard");
    layout->addWidget(card);
    layout->addSpacing(16);
    layout->addWidget(makeCaptionRow(tr("Action"), tr("Unjail Validator"), column, "actionValue"));
    layout->addWidget(makeDivider(column));
    auto* valoper = new QLabel(QString::fromStdString(valoper_));
    valoper->setObjectName("validatorAddress");
    valoper->setFont(Theme::monospaceFont(9));
    valoper->setWordWrap(true);
    valoper->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(makeCaptionRow(tr("Validator Address"), valoper, column));
    layout->addWidget(makeDivider(column));
    layout->addWidget(makeCaptionRow(tr("Fee"), QStringLiteral("0 LRM"), column, "feeValue"));
    layout->addSpacing(24);
    // The spinner and the button take turns: refreshView shows the spinner while executing_ is set
    // and the button otherwise.
    progress_ = new Spinner(40, column);
    progress_->setObjectName("unjailProgress");
    layout->addWidget(progress_, 0, Qt::AlignCenter);
    button_ = new QPushButton(column);
    button_->setObjectName("unjailButton");
    button_->setProperty("buttonSize", "large");
    button_->setCursor(Qt::PointingHandCursor);
    // A click handler cannot await, so the coroutine is started detached.
    connect(button_, &QPushButton::clicked, this,
            [this] { startDetached(this, confirm(), "unjail"); });
    layout->addWidget(button_);
    confirmLayout_->addStretch(1);
    refreshView();
}

// Index 0 is the confirmation page and 1 the result, in the order the constructor added them.
// button_ is null while the check is loading, and then only the page is switched; progress_ is
// created along with it, so one test covers both.
void UnjailScreen::refreshView() {
    stack_->setCurrentIndex(showResult_ ? 1 : 0);
    if (!button_) return;
    // The doubled ampersand shows as a single one; a lone one would mark a keyboard shortcut in
    // the button's text.
    button_->setText(authenticating_ ? tr("Authenticating...") : tr("Confirm && Unjail"));
    button_->setEnabled(jailed_ && !authenticating_);
    button_->setVisible(!executing_);
    progress_->setVisible(executing_);
}

// The flag is set before the first co_await, so a second click during authentication finds it and
// returns at once.
QCoro::Task<void> UnjailScreen::confirm() {
    if (!jailed_ || authenticating_ || executing_) co_return;
    QPointer<UnjailScreen> self(this);
    authenticating_ = true;
    refreshView();
    const bool confirmed = co_await authenticateUser(&env_, QPointer<PageScaffold>(this));
    // The user may have left the screen while authenticating. No member may be touched after a
    // co_await until self has been checked.
    if (!self) co_return;
    authenticating_ = false;
    refreshView();
    if (confirmed) co_await execute();
}

// Runs only after confirm has authenticated the user. Without an active wallet it ends before
// executing_ is set, so there is nothing to undo.
QCoro::Task<void> UnjailScreen::execute() {
    QPointer<UnjailScreen> self(this);
    const std::optional<WalletModel> wallet = env_.container->read(activeWalletProvider)->state();
    if (!wallet) co_return;
    executing_ = true;
    refreshView();
    ScreenEnv& env = env_;
    const bool shown = co_await runTxAction(env, QPointer<PageScaffold>(this), unjailProvider,
                                            unjailAction(wallet->id(), wallet->address()));
    if (!self) co_return;
    executing_ = false;
    // No result page in this case: with executing_ cleared, refreshView hides the spinner and
    // brings the button back for another attempt.
    if (!shown) {
        refreshView();
        co_return;
    }
    // Set before the following starts, because the callback ends in refreshView, which reads this
    // flag to pick the page.
    showResult_ = true;
    // Shown now, and again when its block includes it (or the network drops it).
    follow_ = followTxOutcome(
        env, env.container->read(unjailProvider)->state(), [self](const TxActionState& outcome) {
            // The callback holds a QPointer, not a bare this, since an outcome can come after the
            // screen has closed.
            if (!self) return;
            TxResultView::Options o;
            o.copiedNotice = tr("Hash copied to clipboard");
            o.copyMark = false;
            o.errorInBox = false;
            self->result_->setOutcome(
                txResultOptions(outcome,
                                {tr("Unjail sent — waiting for the network to confirm"),
                                 tr("Unjail Successful"), tr("Unjail Failed")},
                                o));
            self->refreshView();
        });
}

// Goes back to the confirmation page. jailed_ keeps its value, so the button can be used again
// without waiting for a new check.
void UnjailScreen::retry() {
    env_.container->read(unjailProvider)->clear();
    // Replacing the handle ends the following, so a late outcome of the earlier transaction does
    // not redraw the result.
    follow_ = Subscription();
    showResult_ = false;
    refreshView();
}

}  // namespace lirma
