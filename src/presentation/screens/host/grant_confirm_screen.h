#pragma once

#include <string>

#include "core/task.h"

#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

namespace lirma {

struct ScreenEnv;
class ConfirmAuthButton;

// What the grant will sign, and the button that authenticates and sends it.
class GrantConfirmScreen : public PageScaffold {
    Q_OBJECT
public:
    GrantConfirmScreen(ScreenEnv& env, std::string granteeAddress);

private:
    QCoro::Task<void> execute();

    ScreenEnv& env_;
    std::string grantee_;
    ConfirmAuthButton* confirm_;
    Subscription stateSub_;
    Subscription backGuard_;
};

}  // namespace lirma
