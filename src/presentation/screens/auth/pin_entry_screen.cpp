/*
 * Drives one PIN page in three modes, with a hidden text field as the only input and no submit
 * button: the sixth digit starts the check. The text runs from the field into digits_, then as a
 * SecretText into the PIN flow, and the answer comes back through a coroutine that navigates,
 * shows a failure or moves to the next step. Login replaces the page with home, while the other
 * two modes pop with a bool for the caller. A change takes two passes through the same field, with
 * newPinStep_ telling them apart and currentPin_ carrying the old PIN across. The screen may be
 * destroyed while a coroutine waits, so each one checks that it still exists before touching
 * members.
 */
#include "presentation/screens/auth/pin_entry_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "core/bytes.h"
#include "core/detached_task.h"
#include "core/errors.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/secret_field.h"
#include "presentation/widgets/spinner.h"
#include "state/flows/biometric_flow.h"
#include "state/flows/flow_providers.h"
#include "state/flows/pin_flow.h"
#include "state/provider_container.h"

namespace lirma {

PinEntryScreen::PinEntryScreen(ScreenEnv& env, PinMode mode) : env_(env), mode_(mode) {
    setObjectName("PinEntryScreen");
    // Login offers no way back, since there is no unlocked page behind it. The other modes pop
    // with false, so a caller sees leaving as a refusal, the opposite of the true that an accepted
    // PIN gives.
    if (mode_ == PinMode::login) {
        setTitleBarVisible(false);
        setBackMode(BackMode::Hidden);
    } else {
        setBackMode(BackMode::Always);
        setBackAction([this] { env_.router->pop(false); });
    }

    QVBoxLayout* column = setFixedColumn(24);
    column->setSpacing(16);
    column->addSpacing(mode_ == PinMode::login ? 96 : 32);
    auto* lock = new QLabel(this);
    lock->setPixmap(iconPixmap(Icon::Lock, 64, Theme::scheme().primary));
    column->addWidget(lock, 0, Qt::AlignHCenter);
    title_ = new QLabel(this);
    title_->setObjectName("pinTitle");
    title_->setAlignment(Qt::AlignCenter);
    setTextStyle(title_, TextStyle::HeadlineSmall);
    title_->setText(mode_ == PinMode::change ? tr("Enter Current PIN") : tr("Enter PIN"));
    column->addWidget(title_);
    column->addSpacing(8);

    field_ = new QLineEdit(this);
    field_->setObjectName("pinField");
    field_->setFixedWidth(200);
    field_->setAlignment(Qt::AlignCenter);
    field_->setPlaceholderText(tr("Enter PIN"));
    field_->setAccessibleName(tr("PIN"));
    field_->setEchoMode(QLineEdit::Password);
    field_->setMaxLength(6);
    // The length limit alone would let letters count towards the six characters that start a
    // check. Zero digits match as well, so an emptied field is still acceptable input.
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), field_));
    field_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    field_->setProperty("variant", "outlined");
    QFont pinFont = Theme::font(TextStyle::BodyMedium);
    pinFont.setPixelSize(22);
    pinFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    field_->setFont(pinFont);
    field_->setProperty("passwordCharacter", 0x2022);
    connect(field_, &QLineEdit::textChanged, this, &PinEntryScreen::onTextChanged);
    column->addWidget(field_, 0, Qt::AlignHCenter);

    error_ = new QLabel(this);
    error_->setObjectName("pinError");
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    setTextStyle(error_, TextStyle::BodyMedium, "error");
    error_->hide();
    column->addWidget(error_);
    spinner_ = new Spinner(32, this);
    spinner_->hide();
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addStretch();

    // After the router has shown the page: a prompt that succeeds at once must still be able
    // to navigate.
    if (mode_ == PinMode::login)
        QTimer::singleShot(0, this,
                           [this] { startDetached(this, tryBiometric(), "biometric unlock"); });
}

// The field goes first: clearing it can still run onTextChanged, which writes digits_, so the
// strings are wiped after that.
PinEntryScreen::~PinEntryScreen() {
    clearSecretField(field_);
    secureWipe(digits_);
    secureWipe(currentPin_);
}

void PinEntryScreen::pageShown() { field_->setFocus(); }

// The QPointer is tested after the wait because the page may be gone by then, for instance when
// the PIN was typed while the prompt was open.
QCoro::Task<> PinEntryScreen::tryBiometric() {
    QPointer<PinEntryScreen> self(this);
    auto biometrics = env_.container->read(biometricFlowProvider);
    // A failed or cancelled prompt leaves the PIN field ready, silently.
    const bool ok = co_await biometrics->unlock();
    if (ok && self && self->isMounted()) env_.router->go(routes::home);
}

// The old digits are wiped before the assignment, which would otherwise just let go of their
// buffer. Five digits only update digits_ and hide the last error; the sixth starts the handler
// for the mode.
void PinEntryScreen::onTextChanged(const QString& text) {
    secureWipe(digits_);
    digits_ = text;
    setError({});
    if (digits_.size() == 6) {
        if (mode_ == PinMode::change) {
            startDetached(this, handleChangePin(), "PIN change");
        } else {
            startDetached(this, handleVerifyPin(), "PIN check");
        }
    }
}

SecretText PinEntryScreen::takeTypedPin() {
    SecretText pin(digits_.toStdString());
    // Taken: the field keeps no copy while the PIN is checked.
    {
        // Without the blocker, emptying the field would run onTextChanged with an empty text and
        // wipe digits_, which handleChangePin still reads once the current PIN is accepted.
        const QSignalBlocker quiet(field_);
        clearSecretField(field_);
    }
    setBusy(true);
    return pin;
}

// takeTypedPin runs inside the try, so the busy state it sets is undone on both ways out: by
// showError on an exception, by setBusy(false) on an answer. A wrong PIN is an answer, not an
// exception, and reaches the caller as a PinCheck that is not accepted.
QCoro::Task<std::optional<PinCheck>> PinEntryScreen::verifyTypedPin() {
    QPointer<PinEntryScreen> self(this);
    auto pins = env_.container->read(pinFlowProvider);
    PinCheck check;
    try {
        check = co_await pins->verifyPin(takeTypedPin());
    } catch (...) {
        if (self) showError(std::current_exception());
        co_return std::nullopt;
    }
    if (!self) co_return std::nullopt;
    setBusy(false);
    co_return check;
}

QCoro::Task<> PinEntryScreen::handleVerifyPin() {
    const std::optional<PinCheck> check = co_await verifyTypedPin();
    // The order matters: an empty result may mean the screen is destroyed, and isMounted() may be
    // called only after that is ruled out.
    if (!check || !isMounted()) co_return;
    if (!check->accepted) {
        showFailure(*check);
        co_return;
    }
    if (mode_ == PinMode::login) {
        env_.router->go(routes::home);
    } else {
        env_.router->pop(true);
    }
}

// Runs once per six digits. The first run checks the current PIN and switches the page to the new
// one; the second hands both to changePin. If changePin throws, newPinStep_ and currentPin_ stay
// as they are, so the next six digits are tried as a new PIN without asking for the old one again.
QCoro::Task<> PinEntryScreen::handleChangePin() {
    if (!newPinStep_) {
        const std::optional<PinCheck> check = co_await verifyTypedPin();
        if (!check) co_return;
        if (!check->accepted) {
            if (isMounted()) showFailure(*check);
            co_return;
        }
        secureWipe(currentPin_);
        // digits_ still holds the accepted PIN, because the field was emptied with its signals
        // blocked and was read-only during the check. It must be copied before the wipe below.
        currentPin_ = digits_;
        clearSecretField(field_);
        secureWipe(digits_);
        setError({});
        newPinStep_ = true;
        title_->setText(tr("Enter New PIN"));
        co_return;
    }
    QPointer<PinEntryScreen> self(this);
    auto pins = env_.container->read(pinFlowProvider);
    SecretText pin = takeTypedPin();
    bool changed = false;
    try {
        // The current PIN is passed as a fresh SecretText and the member is kept, since a retry
        // after an exception needs it again.
        changed = co_await pins->changePin(SecretText(currentPin_.toStdString()), std::move(pin));
    } catch (...) {
        if (self) showError(std::current_exception());
        co_return;
    }
    if (!self) co_return;
    setBusy(false);
    if (isMounted()) env_.router->pop(changed);
}

// Handles an answer that refused the PIN. With cooldownSeconds at 30 the text is "Wait 30s."; at 0
// it gives attemptsLeft instead. The message is set last, because a text change in the field runs
// onTextChanged, which would hide it.
void PinEntryScreen::showFailure(const PinCheck& check) {
    if (!check.erased) {
        clearSecretField(field_);
        secureWipe(digits_);
        if (check.cooldownSeconds >= 1) {
            setError(tr("Too many attempts. Wait %1s.").arg(check.cooldownSeconds));
        } else {
            setError(tr("Wrong PIN. %n attempts remaining.", nullptr, check.attemptsLeft));
        }
        return;
    }
    // The fifth wrong PIN erased everything.
    env_.router->go(routes::onboardingCreate);
}

// A store that cannot be read is not a wrong PIN: its text is shown and the field emptied for
// another try.
void PinEntryScreen::showError(std::exception_ptr error) {
    setBusy(false);
    clearSecretField(field_);
    secureWipe(digits_);
    setError(QString::fromStdString(errorText(error)));
}

// Every setBusy(true) needs a matching false while the screen lives, or the field stays read-only
// and no further PIN can be typed.
void PinEntryScreen::setBusy(bool busy) {
    busy_ = busy;
    // Nothing typed while a PIN is checked: the check reads what was typed before.
    field_->setReadOnly(busy);
    spinner_->setVisible(busy);
}

void PinEntryScreen::setError(const QString& error) {
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
}

}  // namespace lirma
