/*
 * Collects a new PIN on a number pad, twice, and passes it with the wallet's name and phrase to
 * the create flow, which ends at home. A lookup queued by the constructor cuts this short when a
 * PIN exists: the wallet is then stored without asking for one. Handlers change the state members
 * and call render(), which alone picks the visible page and fills its labels. Coroutines hold a
 * QPointer to the screen and test it after waiting, since the page can be destroyed meanwhile.
 */
#include "presentation/screens/auth/set_pin_screen.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/bytes.h"
#include "core/detached_task.h"
#include "core/errors.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/auth/pin_dots.h"
#include "presentation/theme.h"
#include "presentation/widgets/dialogs.h"
#include "presentation/widgets/number_pad.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/spinner.h"
#include "state/flows/biometric_flow.h"
#include "state/flows/create_wallet_flow.h"
#include "state/flows/flow_providers.h"
#include "state/flows/pin_flow.h"
#include "state/provider_container.h"

namespace lirma {

// The phrase and name stay in members until the screen ends. They are handed to finish without
// being moved out, so a second attempt after a failure still has them.
SetPinScreen::SetPinScreen(ScreenEnv& env, SecretText mnemonic, std::string name)
    : env_(env), mnemonic_(std::move(mnemonic)), name_(std::move(name)) {
    setObjectName("SetPinScreen");
    setTitle(tr("Set PIN"));

    pages_ = new QStackedWidget(this);
    // 0: entry, 1: busy, 2: an error alone (a PIN already existed and storing failed).
    auto* entry = new QWidget;
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addStretch(1);
    heading_ = new QLabel(entry);
    heading_->setObjectName("pinHeading");
    heading_->setAlignment(Qt::AlignCenter);
    setTextStyle(heading_, TextStyle::HeadlineSmall);
    column->addWidget(heading_);
    column->addSpacing(8);
    dots_ = new QLabel(entry);
    dots_->setObjectName("pinDots");
    dots_->setAlignment(Qt::AlignCenter);
    column->addWidget(dots_);
    errorLabel_ = new QLabel(entry);
    errorLabel_->setObjectName("pinError");
    errorLabel_->setAlignment(Qt::AlignCenter);
    errorLabel_->setWordWrap(true);
    setTextStyle(errorLabel_, TextStyle::BodyMedium, "error");
    column->addWidget(errorLabel_);
    column->addStretch(1);
    pad_ = new NumberPad(entry);
    column->addWidget(pad_, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    connect(pad_, &NumberPad::digitPressed, this, &SetPinScreen::pressDigit);
    connect(pad_, &NumberPad::deletePressed, this, &SetPinScreen::pressDelete);
    // render() selects pages by index, and the index comes from the order of the addWidget calls
    // on pages_, so these must keep their order.
    pages_->addWidget(new ResponsiveCenter(entry, Theme::kMaxContentWidth, 24));

    auto* busyPage = new QWidget;
    auto* busyLayout = new QVBoxLayout(busyPage);
    busyLayout->addStretch();
    busyLayout->addWidget(new Spinner(48, busyPage), 0, Qt::AlignHCenter);
    busyLayout->addStretch();
    pages_->addWidget(busyPage);

    auto* errorPage = new QWidget;
    auto* errorLayout = new QVBoxLayout(errorPage);
    errorLayout->setContentsMargins(24, 24, 24, 24);
    errorLayout->addStretch();
    aloneError_ = new QLabel(errorPage);
    aloneError_->setObjectName("pinErrorAlone");
    aloneError_->setAlignment(Qt::AlignCenter);
    aloneError_->setWordWrap(true);
    setTextStyle(aloneError_, TextStyle::BodyLarge, "error");
    errorLayout->addWidget(aloneError_);
    errorLayout->addStretch();
    pages_->addWidget(errorPage);
    bodyLayout()->addWidget(pages_);

    render();
    // After the router has shown the page, so that storing at once can still navigate.
    QTimer::singleShot(0, this, [this] { startDetached(this, checkIfPinExists(), "PIN lookup"); });
}

SetPinScreen::~SetPinScreen() {
    secureWipe(digits_);
    // firstPin_ has a value only between the first entry and a mismatch, and dereferencing an
    // empty optional is undefined, hence the test.
    if (firstPin_) secureWipe(*firstPin_);
}

// A failed lookup leaves pinAlreadySet_ false, so its message appears above the pad on the entry
// page. When a PIN exists, pinAlreadySet_ is set before storing starts, so a failure there lands
// on the page without a pad.
QCoro::Task<> SetPinScreen::checkIfPinExists() {
    QPointer<SetPinScreen> self(this);
    auto pins = env_.container->read(pinFlowProvider);
    bool pinSet = false;
    try {
        pinSet = co_await pins->isPinSet();
    } catch (...) {
        if (!self) co_return;
        error_ = QString::fromStdString(errorText(std::current_exception()));
        render();
        co_return;
    }
    if (!self || !pinSet) co_return;
    pinAlreadySet_ = true;
    busy_ = true;
    render();
    try {
        auto create = env_.container->read(createWalletFlowProvider);
        // No PIN is passed, as one is already set and the user was not asked for another.
        co_await create->finish(name_, mnemonic_, std::nullopt);
        if (self && self->isMounted()) env_.router->go(routes::home);
    } catch (...) {
        if (!self) co_return;
        busy_ = false;
        error_ = QString::fromStdString(errorText(std::current_exception()));
        render();
    }
}

void SetPinScreen::pressDigit(int digit) {
    // The size test keeps a seventh press from growing the entry and from starting onPinComplete
    // again, because the call below fires only when the count reaches exactly six.
    if (busy_ || digits_.size() >= 6) return;
    // Turns the number into its character, so 7 becomes '7'; this holds for 0 to 9 only.
    digits_.append(QChar('0' + digit));
    error_.clear();
    render();
    if (digits_.size() == 6) startDetached(this, onPinComplete(), "PIN entry");
}

// Works on the current entry alone: in the confirming step it stops at zero digits and does not
// lead back to the first PIN.
void SetPinScreen::pressDelete() {
    if (busy_ || digits_.isEmpty()) return;
    digits_.chop(1);
    error_.clear();
    render();
}

// Called for each full entry. confirming_ is true exactly while firstPin_ holds a value, so the
// comparison may dereference it. Entering 123456 and then 123465 drops both and returns to the
// first step with the mismatch message.
QCoro::Task<> SetPinScreen::onPinComplete() {
    if (!confirming_) {
        firstPin_ = digits_;
        // The wipe must also leave digits_ empty, or pressDigit would refuse the first digit of
        // the confirmation.
        secureWipe(digits_);
        confirming_ = true;
        render();
        co_return;
    }
    if (digits_ != *firstPin_) {
        secureWipe(digits_);
        // Wiped before reset(), which would destroy the string without overwriting it.
        secureWipe(*firstPin_);
        firstPin_.reset();
        confirming_ = false;
        error_ = tr("PINs do not match. Try again.");
        render();
        co_return;
    }
    QPointer<SetPinScreen> self(this);
    busy_ = true;
    render();
    SecretText pin(digits_.toStdString());
    try {
        auto create = env_.container->read(createWalletFlowProvider);
        auto biometrics = env_.container->read(biometricFlowProvider);
        // The flow takes copies, so the wallet is stored even if the screen goes away while
        // the PIN is saved.
        co_await create->finish(name_, mnemonic_, std::move(pin));
        // The wait comes first in the condition on purpose: self is tested after it resumes, when
        // the screen may already be gone, and isMounted() only if it is not.
        if (co_await biometrics->isAvailable() && self && self->isMounted()) {
            auto* offer = new AppDialog(this, tr("Enable Biometrics?"),
                                        tr("Use Face ID / fingerprint to unlock your wallet?"));
            offer->addButton("skip", tr("Skip"));
            offer->addButton("enable", tr("Enable"), AppDialog::Kind::Filled);
            const QString answer = co_await offer->run();
            // An answer other than "enable" skips this and still goes home, so declining does not
            // hold up the new wallet.
            if (answer == "enable") co_await biometrics->acceptOffer();
        }
        // Tested again, since the dialog and acceptOffer can both outlast the screen.
        if (self && self->isMounted()) env_.router->go(routes::home);
    } catch (...) {
        if (!self) co_return;
        busy_ = false;
        // digits_ and firstPin_ are kept here, so deleting and retyping a digit compares and
        // stores again.
        error_ = QString::fromStdString(errorText(std::current_exception()));
        render();
    }
}

void SetPinScreen::pageShown() { pad_->setFocus(); }

// busy_ is tested first, so it hides the other states. With a PIN already set, storing shows page
// 1 and a failure, once busy_ is false, page 2. Otherwise page 0 is refreshed: four digits typed
// give pinDots(4). A handler that changes state must call this, as the labels do not follow the
// members by themselves.
void SetPinScreen::render() {
    if (busy_) {
        pages_->setCurrentIndex(1);
        return;
    }
    if (pinAlreadySet_) {
        aloneError_->setText(error_);
        pages_->setCurrentIndex(2);
        return;
    }
    pages_->setCurrentIndex(0);
    heading_->setText(confirming_ ? tr("Confirm your PIN") : tr("Create a 6-digit PIN"));
    dots_->setPixmap(pinDots(int(digits_.size())));
    dots_->setAccessibleName(tr("%n of 6 digits entered", nullptr, int(digits_.size())));
    errorLabel_->setText(error_);
    errorLabel_->setVisible(!error_.isEmpty());
}

}  // namespace lirma
