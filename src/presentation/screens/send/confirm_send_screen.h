#pragma once

#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

namespace lirma {

class ConfirmAuthButton;

// What will be signed, and the button that authenticates the user and sends it.
class ConfirmSendScreen : public PageScaffold {
    Q_OBJECT
public:
    ConfirmSendScreen(ScreenEnv& env, ConfirmSendArgs args);

    ConfirmAuthButton* confirmButton() const { return confirm_; }
    const ConfirmSendArgs& args() const { return args_; }

private:
    QCoro::Task<> send();

    ScreenEnv& env_;
    ConfirmSendArgs args_;
    ConfirmAuthButton* confirm_;
    Subscription sendSub_;
    Subscription backGuard_;
};

}  // namespace lirma
