// Confirm-and-authenticate: the user proves presence before anything is signed or a seed phrase
// is shown.
//
// The check alone (the seed-phrase reveal uses just this):
//
//   const bool ok = co_await authenticateUser(&env, QPointer<PageScaffold>(this));
//
// gives true after a successful biometric prompt (only when biometric unlock is enabled), and
// otherwise, while `screen` is still shown, pushes "/auth/pin-verify" and gives true only when
// that screen is closed with true. Leaving the PIN screen any other way gives false.
//
// The confirm control of a signing screen (send, collateral, grant, unjail, vote):
//
//   auto* confirm = new ConfirmAuthButton(&env, this, tr("Confirm & Send"));
//   confirm->setAction([this]() -> QCoro::Task<> { co_await sign(); });
//   column->addWidget(confirm);
//   // and from the action holder's listener:
//   confirm->setWorking(state == SendState::signing || state == SendState::broadcasting);
//
//   confirm->setPrepare([this] { prepareTxAction(env_, sendProvider); });
//
// A press shows "Authenticating..." on the disabled button while the check runs; after a
// successful check the action runs (read the active wallet there; with none do nothing). While
// `setWorking(true)` a progress indicator (objectName "confirmProgress") replaces the button
// (objectName "confirmButton") in the same place. Both looks appear only once the press has been
// busy for Theme::kBusyLookDelayMs; from the press on, further presses are ignored. A failed or
// abandoned check only restores the button; nothing is shown. `finished(bool)` tells when a
// press has been handled completely.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/task.h"

class QPushButton;

namespace lirma {

class PageScaffold;
class Spinner;
struct ScreenEnv;

QCoro::Task<bool> authenticateUser(ScreenEnv* env, QPointer<PageScaffold> screen);

class ConfirmAuthButton : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    ConfirmAuthButton(ScreenEnv* env, PageScaffold* screen, const QString& label,
                      QWidget* parent = nullptr);

    void setAction(Action action) { action_ = std::move(action); }
    // Runs at a press before the check, for work that needs neither a secret nor the user's
    // confirmation and that the action will want done (asking the node for the signer's
    // account): it is then under way while the user is checked.
    void setPrepare(std::function<void()> prepare) { prepare_ = std::move(prepare); }
    void setWorking(bool working);
    QPushButton* button() const { return button_; }
    // What a press does.
    void trigger();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After the action has run, or the check failed.
    void finished(bool authenticated);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> run();
    void refresh();
    void applyLook();
    void placeChildren();

    ScreenEnv* env_;
    QPointer<PageScaffold> screen_;
    QString label_;
    QPushButton* button_;
    Spinner* spinner_;
    Action action_;
    std::function<void()> prepare_;
    bool working_ = false;
    bool authenticating_ = false;
    // Whether the busy look is shown, and the wait before it is.
    bool busyShown_ = false;
    QTimer busyLook_;
    QSize lastHint_;
};

}  // namespace lirma
