#include "presentation/screens/shared/confirm_and_authenticate.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/log_categories.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/theme.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/spinner.h"
#include "state/flows/biometric_flow.h"
#include "state/flows/flow_providers.h"
#include "state/provider_container.h"

namespace lirma {

QCoro::Task<bool> authenticateUser(ScreenEnv* env, QPointer<PageScaffold> screen) {
    auto biometrics = env->container->read(biometricFlowProvider);
    Router* router = env->router;
    // An unreadable preference or a broken prompt counts as no biometrics: the PIN still
    // guards the action.
    if (co_await biometrics->unlock()) co_return true;
    if (!screen || !screen->isMounted()) co_return false;
    const QVariant result = co_await router->pushForResult(routes::authPinVerify);
    co_return result.metaType() == QMetaType::fromType<bool>() && result.toBool();
}

ConfirmAuthButton::ConfirmAuthButton(ScreenEnv* env, PageScaffold* screen, const QString& label,
                                     QWidget* parent)
    : QWidget(parent), env_(env), screen_(screen), label_(label) {
    setObjectName("confirmAuth");
    // No layout: the button and the progress indicator share one place of a constant height.
    // Swapping them then moves nothing on the screen, and the screen is neither laid out nor
    // painted again while the transaction is being signed.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // It paints its whole place itself (see paintEvent), so that the swap repaints this control
    // alone and none of the see-through page beneath it: that repaint runs on the thread that
    // then handles the node's answer to the account query. The style's polish leaves the
    // attribute alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    button_ = new QPushButton(label, this);
    button_->setObjectName("confirmButton");
    button_->setProperty("buttonSize", "large");
    button_->setCursor(Qt::PointingHandCursor);
    spinner_ = new Spinner(40, this);
    spinner_->setObjectName("confirmProgress");
    connect(button_, &QPushButton::clicked, this, &ConfirmAuthButton::trigger);
    busyLook_.setSingleShot(true);
    busyLook_.setInterval(Theme::kBusyLookDelayMs);
    connect(&busyLook_, &QTimer::timeout, this, [this] {
        busyShown_ = true;
        applyLook();
    });
    applyLook();
}

QSize ConfirmAuthButton::sizeHint() const {
    const QSize button = button_->sizeHint();
    return {button.width(), std::max(button.height(), spinner_->sizeHint().height())};
}

QSize ConfirmAuthButton::minimumSizeHint() const {
    const QSize button = button_->minimumSizeHint();
    return {button.width(), sizeHint().height()};
}

bool ConfirmAuthButton::event(QEvent* event) {
    // A child's hint changed (a new text, the style applied): only a change of this control's
    // own hint concerns the screen's layout.
    if (event->type() == QEvent::LayoutRequest) {
        const QSize hint = sizeHint();
        if (hint != lastHint_) {
            lastHint_ = hint;
            updateGeometry();
        }
        placeChildren();
    }
    return QWidget::event(event);
}

void ConfirmAuthButton::paintEvent(QPaintEvent*) {
    // What a page shows beneath it: the control sits on a page's surface, never on a card.
    QPainter painter(this);
    painter.fillRect(rect(), Theme::scheme().surface);
}

void ConfirmAuthButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void ConfirmAuthButton::placeChildren() {
    button_->setGeometry(rect());
    QRect spinner(QPoint(0, 0), spinner_->sizeHint());
    spinner.moveCenter(rect().center());
    spinner_->setGeometry(spinner);
}

void ConfirmAuthButton::setWorking(bool working) {
    working_ = working;
    refresh();
}

void ConfirmAuthButton::refresh() {
    const bool busy = working_ || authenticating_;
    if (busy && !busyShown_) {
        // One wait from the press on, whichever phase it is in: a check and a transaction that
        // end sooner show nothing, and nothing is painted while they run.
        if (!busyLook_.isActive()) busyLook_.start();
        return;
    }
    busyLook_.stop();
    busyShown_ = busy;
    applyLook();
}

void ConfirmAuthButton::applyLook() {
    const bool working = busyShown_ && working_;
    const bool authenticating = busyShown_ && authenticating_ && !working_;
    button_->setVisible(!working);
    spinner_->setVisible(working);
    // A lone "&" would mark a shortcut key instead of showing ("Confirm & Send").
    button_->setText(authenticating
                         ? tr("Authenticating...")
                         : QString(label_).replace(QLatin1Char('&'), QStringLiteral("&&")));
    button_->setEnabled(!authenticating);
}

void ConfirmAuthButton::trigger() {
    if (authenticating_ || working_) return;
    startDetached(this, run(), "confirm and authenticate");
}

QCoro::Task<> ConfirmAuthButton::run() {
    QPointer<ConfirmAuthButton> self(this);
    // Before anything else, the button's own look included: what it starts travels while the
    // rest of the press runs.
    if (prepare_) prepare_();
    authenticating_ = true;
    refresh();
    bool ok = false;
    try {
        ok = co_await authenticateUser(env_, screen_);
    } catch (...) {
        qCWarning(lcUi) << "authentication failed:" << errorText(std::current_exception()).c_str();
        ok = false;
    }
    if (!self) co_return;
    authenticating_ = false;
    if (ok && action_) {
        Action action = action_;
        // Started before the look is brought up to date: a transaction sets this control
        // working as it starts, so the look goes from the check's straight to the progress.
        QCoro::Task<> running = action();
        if (self) refresh();
        try {
            co_await std::move(running);
        } catch (...) {
            // Action holders report their own failures through their state; anything that
            // still escapes must not end the event loop, and is logged.
            qCWarning(lcUi) << "confirmed action failed:"
                            << errorText(std::current_exception()).c_str();
        }
        if (!self) co_return;
    } else {
        refresh();
    }
    emit finished(ok);
}

}  // namespace lirma
