/*
 * Asks for a wallet name and passes it, together with the phrase it was given, to the PIN step.
 * The phrase is only held and handed on, never shown or changed here. Both the button and the
 * page's submit action end in submit(), which either marks the field as invalid or moves on.
 */
#include "presentation/screens/onboarding/name_wallet_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bytes.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"

namespace lirma {

NameWalletScreen::NameWalletScreen(ScreenEnv& env, SecretText mnemonic)
    : env_(env), mnemonic_(std::move(mnemonic)) {
    setObjectName("NameWalletScreen");
    setTitle(tr("Name Your Wallet"));
    QVBoxLayout* column = setFixedColumn(24);
    column->setSpacing(8);
    column->addSpacing(16);

    auto* heading = new QLabel(tr("Give your wallet a name"), this);
    setTextStyle(heading, TextStyle::HeadlineSmall);
    column->addWidget(heading);
    auto* hint = new QLabel(tr("This is just for your reference."), this);
    setTextStyle(hint, TextStyle::BodyMedium, "muted");
    column->addWidget(hint);
    column->addSpacing(24);

    auto* label = new QLabel(tr("Wallet Name"), this);
    setTextStyle(label, TextStyle::LabelLarge, "muted");
    column->addWidget(label);
    name_ = new QLineEdit(tr("My Wallet"), this);
    name_->setObjectName("nameField");
    name_->setProperty("variant", "outlined");
    name_->setAccessibleName(tr("Wallet Name"));
    label->setBuddy(name_);
    column->addWidget(name_);
    error_ = new QLabel(this);
    error_->setObjectName("nameError");
    setTextStyle(error_, TextStyle::BodySmall, "error");
    error_->hide();
    column->addWidget(error_);
    column->addStretch();

    auto* next = new QPushButton(tr("Continue"), this);
    next->setObjectName("continueButton");
    next->setProperty("buttonSize", "large");
    next->setCursor(Qt::PointingHandCursor);
    connect(next, &QPushButton::clicked, this, &NameWalletScreen::submit);
    column->addWidget(next);
    setSubmitAction([this] { submit(); });
}

NameWalletScreen::~NameWalletScreen() = default;

// Selects the default name, so the first keystroke replaces it and Enter accepts it.
void NameWalletScreen::pageShown() {
    name_->setFocus();
    name_->selectAll();
}

void NameWalletScreen::submit() {
    // Trimming first makes a name of nothing but spaces count as empty.
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        error_->setText(tr("Please enter a name"));
        error_->show();
        setStyleProperty(name_, "invalid", "true");
        return;
    }
    error_->hide();
    // Removes the mark that an earlier failed attempt may have left.
    setStyleProperty(name_, "invalid", "false");
    // The phrase is not moved out of mnemonic_, so the page can submit again if the user comes
    // back to it.
    env_.router->push(routes::onboardingPin, SetPinArgs{mnemonic_, name.toStdString()});
}

}  // namespace lirma
