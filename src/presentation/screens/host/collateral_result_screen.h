#pragma once

#include <string>

#include "presentation/widgets/page_scaffold.h"

namespace lirma {

struct ScreenEnv;

// The outcome of a deposit or withdrawal. Done goes back to the overview, Retry to the amount.
class CollateralResultScreen : public PageScaffold {
    Q_OBJECT
public:
    CollateralResultScreen(ScreenEnv& env, bool success, const std::string& txhash,
                           const std::string& error, bool isDeposit);
};

}  // namespace lirma
