/*
 * Lets the user type or paste an operational key address, checks it and moves on to the
 * confirmation screen. The Continue button and the scaffold's submit action both run next(), which
 * reads the active wallet's address, passes it with the field text to validateGranteeAddress and
 * shows the outcome through setError. The confirmation route is pushed only when that check
 * returns an empty text, so pasting or typing alone never validates or navigates.
 */
#include "presentation/screens/host/grant_screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/host_parts.h"
#include "presentation/theme.h"
#include "state/flows/address_rules.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

// Turns the result of checkRecipient into a translated message. As a free function it has no tr()
// of its own, so it names the GrantScreen translation context explicitly.
QString validateGranteeAddress(const QString& text, const std::optional<std::string>& ownAddress) {
    // Surrounding spaces are dropped before the check, so a field holding only blanks is checked
    // as an empty address. next() trims again before pushing, which keeps the checked and the
    // forwarded address identical.
    const std::string address = text.trimmed().toStdString();
    switch (checkRecipient(address, ownAddress)) {
        case RecipientProblem::Empty:
            return QCoreApplication::translate("lirma::GrantScreen",
                                               "Enter operational key address");
        case RecipientProblem::Invalid:
            return QCoreApplication::translate("lirma::GrantScreen", "Invalid Lirma address");
        case RecipientProblem::Own:
            return QCoreApplication::translate("lirma::GrantScreen",
                                               "Cannot grant permissions to yourself");
        case RecipientProblem::None:
            break;
    }
    return {};
}

GrantScreen::GrantScreen(ScreenEnv& env) : env_(env) {
    setObjectName("GrantScreen");
    setTitle(tr("Grant Permissions"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::host.pattern)); });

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
    field_->setFont(Theme::monospaceFont(15));
    // The button is a child of the line edit and sits in a layout inside it, pushed to the right
    // edge by the stretch.
    auto* pasteButton = new QToolButton(field_);
    pasteButton->setObjectName("pasteButton");
    pasteButton->setIcon(makeIcon(Icon::Paste));
    pasteButton->setIconSize(QSize(20, 20));
    pasteButton->setToolTip(tr("Paste"));
    pasteButton->setAccessibleName(tr("Paste"));
    pasteButton->setCursor(Qt::PointingHandCursor);
    connect(pasteButton, &QToolButton::clicked, this, &GrantScreen::paste);
    auto* inner = new QHBoxLayout(field_);
    inner->setContentsMargins(0, 0, 4, 0);
    inner->addStretch();
    inner->addWidget(pasteButton);
    // Reserves room on the right so that a long address does not run underneath the paste button.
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
    // A clipboard without text, or with nothing but whitespace, leaves what is already in the
    // field untouched.
    if (!data || !data->hasText()) return;
    const QString text = data->text().trimmed();
    if (!text.isEmpty()) field_->setText(text);
}

// An empty text hides the label and takes the invalid mark off the field, so one call both shows
// and clears an error.
void GrantScreen::setError(const QString& error) {
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
    setStyleProperty(field_, "invalid", error.isEmpty() ? "false" : "true");
}

void GrantScreen::next() {
    // Stays empty when no wallet is active; the check then has no own address to compare with.
    std::optional<std::string> own;
    if (const auto wallet = env_.container->read(activeWalletProvider)->state()) {
        own = wallet->address();
    }
    const QString error = validateGranteeAddress(field_->text(), own);
    // Runs on success too, because an error from an earlier attempt would otherwise remain visible
    // behind the next screen.
    setError(error);
    if (!error.isEmpty()) return;
    env_.router->push(routes::grantConfirm,
                      GrantConfirmArgs{field_->text().trimmed().toStdString()});
}

}  // namespace lirma
