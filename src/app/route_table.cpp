#include "app/route_table.h"

#include "app/routes.h"
#include "app/screen_env.h"
#include "presentation/screens/onboarding/backup_mnemonic_screen.h"
#include "presentation/screens/onboarding/create_wallet_screen.h"
#include "presentation/screens/onboarding/import_wallet_screen.h"
#include "presentation/screens/onboarding/name_wallet_screen.h"

namespace lirma {

// One line per route, in the declared order of routes.h. A route without a line here cannot
// be navigated to yet.
RouteTable appRouteTable() {
    RouteTable t;
    t.add(routes::onboardingCreate, [](ScreenEnv& e, NoArgs) { return new CreateWalletScreen(e); });
    t.add(routes::onboardingBackup,
          [](ScreenEnv& e, NoArgs) { return new BackupMnemonicScreen(e); });
    t.add(routes::onboardingImport, [](ScreenEnv& e, NoArgs) { return new ImportWalletScreen(e); });
    t.add(routes::onboardingName, [](ScreenEnv& e, const NameWalletArgs& a) {
        return new NameWalletScreen(e, a.mnemonic);
    });
    return t;
}

}  // namespace lirma
