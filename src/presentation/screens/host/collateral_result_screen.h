#pragma once

#include <string>

#include "presentation/navigation/routes.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

namespace lirma {

struct ScreenEnv;

// The outcome of a deposit or withdrawal, followed to its block. Done goes back to the overview,
// Retry (after a certain failure only) to the amount.
class CollateralResultScreen : public PageScaffold {
    Q_OBJECT
public:
    CollateralResultScreen(ScreenEnv& env, const CollateralResultArgs& args);

private:
    Subscription follow_;
};

}  // namespace lirma
