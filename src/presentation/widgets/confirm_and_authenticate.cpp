/*
 * Confirms the user's identity before an action: biometrics first when enabled, the PIN route
 * otherwise. A click passes through `trigger` to the coroutine `run`, which awaits the check, then
 * the action, and finally emits `finished`. The flags `authenticating_` and `working_` both block
 * a new start, and `refresh` derives the whole look of the button from them.
 */
#include "presentation/widgets/confirm_and_authenticate.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/router.h"
#include "app/routes.h"
#include "app/screen_env.h"
#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/spinner.h"
#include "state/provider_container.h"
#include "state/providers/auth_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

// The services and the router are fetched before the first suspension, so `env` is not touched
// after it.
QCoro::Task<bool> authenticateUser(ScreenEnv* env, QPointer<PageScaffold> screen) {
    auto storage = env->container->read(secureStorageProvider);
    auto auth = env->container->read(authServiceProvider);
    Router* router = env->router;
    bool passed = false;
    try {
        if (co_await storage->isBiometricEnabled()) passed = co_await auth->authenticateBiometric();
    } catch (...) {
        // An unreadable preference or a broken prompt counts as no biometrics: the PIN still
        // guards the action.
        passed = false;
    }
    if (passed) co_return true;
    // The screen may have gone away during the prompt; then no PIN page is pushed and the answer
    // is no.
    if (!screen || !screen->isMounted()) co_return false;
    const QVariant result = co_await router->push(routes::authPinVerify);
    // The type is checked because `toBool` converts: a string "true" would pass it. A page that
    // closes without a result gives an invalid variant, which counts as no.
    co_return result.metaType() == QMetaType::fromType<bool>() && result.toBool();
}

ConfirmAuthButton::ConfirmAuthButton(ScreenEnv* env, PageScaffold* screen, const QString& label,
                                     QWidget* parent)
    : QWidget(parent), env_(env), screen_(screen), label_(label) {
    setObjectName("confirmAuth");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(label, this);
    button_->setObjectName("confirmButton");
    button_->setProperty("buttonSize", "large");
    button_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button_);
    spinner_ = new Spinner(40, this);
    spinner_->setObjectName("confirmProgress");
    layout->addWidget(spinner_, 0, Qt::AlignHCenter);
    connect(button_, &QPushButton::clicked, this, &ConfirmAuthButton::trigger);
    refresh();
}

void ConfirmAuthButton::setWorking(bool working) {
    working_ = working;
    refresh();
}

// While working, the spinner takes the button's place; while authenticating, the button stays
// visible but disabled, with another text.
void ConfirmAuthButton::refresh() {
    button_->setVisible(!working_);
    spinner_->setVisible(working_);
    // A lone "&" would mark a shortcut key instead of showing ("Confirm & Send").
    button_->setText(authenticating_
                         ? tr("Authenticating...")
                         : QString(label_).replace(QLatin1Char('&'), QStringLiteral("&&")));
    button_->setEnabled(!authenticating_);
}

void ConfirmAuthButton::trigger() {
    if (authenticating_ || working_) return;
    run();
}

QCoro::Task<> ConfirmAuthButton::run() {
    // The widget can be deleted during any `co_await`, so this pointer is tested after each one
    // before a member is used.
    QPointer<ConfirmAuthButton> self(this);
    authenticating_ = true;
    refresh();
    bool ok = false;
    try {
        ok = co_await authenticateUser(env_, screen_);
    } catch (...) {
        ok = false;
    }
    if (!self) co_return;
    authenticating_ = false;
    refresh();
    if (ok && action_) {
        // The copy lives in the coroutine frame, so the callable and its captures survive even if
        // the widget is deleted while the action is suspended.
        Action action = action_;
        try {
            co_await action();
        } catch (...) {
            // Action holders report their own failures through their state; anything that
            // still escapes must not end the event loop.
        }
        if (!self) co_return;
    }
    // `ok` reports the authentication, not how the action went.
    emit finished(ok);
}

}  // namespace lirma
