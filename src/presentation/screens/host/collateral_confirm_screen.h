#pragma once

#include <string>

#include "core/task.h"

#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

namespace lirma {

struct ScreenEnv;
class ConfirmAuthButton;

// What a deposit or withdrawal will sign, and the button that authenticates and sends it.
class CollateralConfirmScreen : public PageScaffold {
    Q_OBJECT
public:
    CollateralConfirmScreen(ScreenEnv& env, std::string amountNlirma, bool isDeposit);

private:
    QCoro::Task<void> execute();

    ScreenEnv& env_;
    std::string amountNlirma_;
    bool isDeposit_;
    ConfirmAuthButton* confirm_;
    Subscription stateSub_;
    Subscription backGuard_;
};

}  // namespace lirma
