#include "app/lirma_wallet_app.h"

#include <QLocale>

#include "app/route_table.h"
#include "presentation/navigation/router.h"

namespace lirma {

LirmaWalletApp::LirmaWalletApp(std::string initialRoute, ScreenEnv env, QWidget* parent)
    : QMainWindow(parent), env_(std::move(env)) {
    setObjectName("LirmaWalletApp");
    setWindowTitle(tr("Lirma Wallet"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setMinimumSize(360, 560);
    resize(480, 820);
    router_ = std::make_unique<Router>(appRouteTable(), env_);
    env_.router = router_.get();
    setAppRouter(router_.get());
    setCentralWidget(router_->view());
    router_->go(initialRoute);
}

LirmaWalletApp::~LirmaWalletApp() {
    if (appRouter() == router_.get()) setAppRouter(nullptr);
}

}  // namespace lirma
