#pragma once

#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

namespace lirma {

// The first screen without wallets: logo, create or import, terms and privacy links.
class CreateWalletScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit CreateWalletScreen(ScreenEnv& env);

private:
    ScreenEnv& env_;
};

}  // namespace lirma
