/*
 * Carries one key address through three screens that sit on each other in the router: entry,
 * confirmation and result. The entry screen checks the text and pushes the trimmed address as a
 * route argument. The confirmation screen shows it beside the active wallet's address and, once
 * confirmed, runs the transaction through grantProvider. The state left in that provider is then
 * turned into the arguments of the result screen, which only displays them.
 */
#include "presentation/screens/miners/grant_screens.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/crypto/address_service.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/miners/miners_widgets.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/address_display.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

// The text is trimmed first, then the checks run from the most basic to the most specific, so the
// user sees a single message. Spaces alone count as empty, not as an invalid address. Without an
// own address the self check is skipped, and any valid address passes.
QString validateGranteeAddress(const QString& text, const std::optional<std::string>& ownAddress) {
    const std::string address = text.trimmed().toStdString();
    if (address.empty()) return QStringLiteral("Enter operational key address");
    if (!AddressService::validate(address)) return QStringLiteral("Invalid Lirma address");
    if (ownAddress && address == *ownAddress) {
        return QStringLiteral("Cannot grant permissions to yourself");
    }
    return {};
}

GrantScreen::GrantScreen(ScreenEnv& env) : env_(env) {
    setObjectName("GrantScreen");
    setTitle(tr("Grant Permissions"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::miners.pattern)); });

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(16);
    auto* info = makeNoticeCard(
        Icon::Info, Theme::scheme().primary,
        tr("Grant your ML operational key permission to perform inference, training, and other "
           "ML operations on your behalf. This does not grant access to your funds."),
        nullptr);
    info->setObjectName("grantInfo");
    column->addWidget(info);

    auto* caption = new QLabel(tr("Operational Key Address"));
    setTextStyle(caption, TextStyle::LabelLarge, "muted");
    column->addWidget(caption);
    field_ = new QLineEdit;
    field_->setObjectName("granteeField");
    field_->setPlaceholderText(QStringLiteral("lirma1..."));
    field_->setAccessibleName(tr("Operational Key Address"));
    field_->setFont(Theme::monospaceFont());
    // The button is a child of the line edit and lies on top of it, pushed to the right edge by
    // the stretch in the inner layout. The 44 pixel right text margin set below keeps long
    // addresses from running underneath it.
    auto* pasteButton = new QToolButton(field_);
    pasteButton->setObjectName("pasteButton");
    pasteButton->setIcon(makeIcon(Icon::Paste));
    pasteButton->setIconSize(QSize(20, 20));
    pasteButton->setToolTip(tr("Paste"));
    pasteButton->setCursor(Qt::PointingHandCursor);
    connect(pasteButton, &QToolButton::clicked, this, &GrantScreen::paste);
    auto* inner = new QHBoxLayout(field_);
    inner->setContentsMargins(0, 0, 4, 0);
    inner->addStretch();
    inner->addWidget(pasteButton);
    field_->setTextMargins(0, 0, 44, 0);
    column->addWidget(field_);
    error_ = new QLabel;
    error_->setObjectName("granteeError");
    error_->setWordWrap(true);
    setTextStyle(error_, TextStyle::BodySmall, "error");
    error_->hide();
    column->addWidget(error_);
    column->addSpacing(8);

    auto* go = new QPushButton(tr("Continue"));
    go->setObjectName("continueButton");
    go->setProperty("buttonSize", "large");
    go->setCursor(Qt::PointingHandCursor);
    connect(go, &QPushButton::clicked, this, &GrantScreen::next);
    column->addWidget(go);
    column->addStretch(1);
    setSubmitAction([this] { next(); });
}

void GrantScreen::paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // A clipboard that holds no text, such as an image, leaves what was typed as it is.
    if (!data || !data->hasText()) return;
    const QString text = data->text().trimmed();
    // Pasting replaces the whole field, so text made only of spaces or line breaks is ignored
    // instead of wiping the entry. The address is not checked until next() runs.
    if (!text.isEmpty()) field_->setText(text);
}

// An empty string means no error: the label hides and the field's "invalid" property goes back to
// "false". The label and the property change together here, so the message and the field's styling
// cannot disagree.
void GrantScreen::setError(const QString& error) {
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
    setStyleProperty(field_, "invalid", error.isEmpty() ? "false" : "true");
}

void GrantScreen::next() {
    // Stays unset when no wallet is active, which makes the validator leave out its self check.
    std::optional<std::string> own;
    if (const auto wallet = env_.container->read(activeWalletProvider)->state()) {
        own = wallet->address();
    }
    const QString error = validateGranteeAddress(field_->text(), own);
    // Set before the early return and also when the address passes, so a message from an earlier
    // try is gone if the user comes back to this screen.
    setError(error);
    if (!error.isEmpty()) return;
    // The validator trims only its own copy, so the field's text has to be trimmed again here. The
    // push keeps this screen underneath, which the result step relies on when Retry goes back to
    // it.
    env_.router->push(routes::grantConfirm,
                      GrantConfirmArgs{field_->text().trimmed().toStdString()});
}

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
    // Stays null without an active wallet; the row then shows its caption alone, and execute()
    // would return before sending anything.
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
    column->addWidget(makeCaptionRow(tr("Expiration"), tr("2 years"), nullptr, "expirationValue"));
    column->addWidget(makeDivider(nullptr));
    column->addWidget(
        makeCaptionRow(tr("Permissions"), tr("27 ML operations"), nullptr, "permissionsValue"));
    column->addStretch(1);
    column->addSpacing(24);

    confirm_ = new ConfirmAuthButton(&env_, this, tr("Confirm & Grant"));
    confirm_->setAction([this]() { return execute(); });
    column->addWidget(confirm_);
    // The listener uses confirm_, so the button has to exist before this subscription is made.
    stateSub_ = env_.container->listen(grantProvider, [this](const TxActionState& state) {
        confirm_->setWorking(state.inFlight());
    });
    backGuard_ = guardBackWhileInFlight(env_, this, grantProvider);
}

QCoro::Task<void> GrantConfirmScreen::execute() {
    // The screen can be destroyed while the coroutine is suspended. The guarded pointer turns null
    // in that case and is checked after the await, before anything is pushed.
    QPointer<GrantConfirmScreen> self(this);
    // The wallet is read again at the moment of confirming, not taken from the one displayed when
    // the screen was built.
    const std::optional<WalletModel> wallet = env_.container->read(activeWalletProvider)->state();
    if (!wallet) co_return;
    ScreenEnv& env = env_;
    const bool shown = co_await runTxAction(env, QPointer<PageScaffold>(this), grantProvider,
                                            grantAction(wallet->id(), wallet->address(), grantee_));
    if (!shown || !self) co_return;
    const TxActionState& s = env.container->read(grantProvider)->state();
    GrantResultArgs args;
    // A phase other than success is reported as a failure. Result and error are both optional, so
    // a missing one becomes an empty string, which the result view leaves out.
    args.success = s.phase == TxPhase::success;
    args.txhash = s.result ? s.result->txhash : std::string();
    args.error = s.error.value_or("");
    // Pushed on top of the confirmation, not in place of it: Done pops three screens and Retry
    // two, so one screen fewer would take both a step too far.
    env.router->push(routes::grantResult, args);
}

GrantResultScreen::GrantResultScreen(ScreenEnv& env, bool success, const std::string& txhash,
                                     const std::string& error) {
    setObjectName("GrantResultScreen");
    // The options not set here keep their defaults: the hash gets a copy sign and an error text is
    // drawn in a box.
    TxResultView::Options o;
    o.success = success;
    o.heading = success ? tr("Permissions Granted!") : tr("Grant Failed");
    o.txhash = QString::fromStdString(txhash);
    o.error = QString::fromStdString(error);
    showFlowResult(this, env.router, "grantResult", o);
}

}  // namespace lirma
