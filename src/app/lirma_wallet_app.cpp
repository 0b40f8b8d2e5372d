#include "app/lirma_wallet_app.h"

#include <QCloseEvent>
#include <QLocale>
#include <QScreen>

#include "app/route_table.h"
#include "core/detached_task.h"
#include "presentation/navigation/router.h"
#include "state/providers/preferences_provider.h"

namespace lirma {

LirmaWalletApp::LirmaWalletApp(std::string initialRoute, ScreenEnv env, QWidget* parent)
    : QMainWindow(parent), env_(std::move(env)) {
    setObjectName("LirmaWalletApp");
    setWindowTitle(tr("Lirma Wallet"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setMinimumSize(360, 560);
    placeWindow();
    router_ = std::make_unique<Router>(appRouteTable(), env_);
    env_.router = router_.get();
    setCentralWidget(router_->view());
    router_->go(initialRoute);
}

QSize LirmaWalletApp::defaultSize(QSize available) {
    // Room for the desktop's panels and the window frame: a 1366x768 screen offers about
    // 1366x720 to windows.
    const QSize fits = available - QSize(48, 64);
    return kDefaultSize.boundedTo(fits).expandedTo(QSize(360, 560));
}

void LirmaWalletApp::placeWindow() {
    auto preferences = env_.container ? env_.container->read(preferencesRepositoryProvider)
                                      : std::shared_ptr<PreferencesRepository>();
    if (preferences) {
        if (auto saved = preferences->windowGeometry()) {
            // Qt moves a window saved on a screen that is gone back onto one that is there.
            if (restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*saved)))) return;
        }
    }
    const QScreen* shown = screen();
    resize(shown ? defaultSize(shown->availableSize()) : kDefaultSize);
}

void LirmaWalletApp::closeEvent(QCloseEvent* event) {
    if (env_.container) {
        auto preferences = env_.container->read(preferencesRepositoryProvider);
        const std::string geometry = saveGeometry().toBase64().toStdString();
        // The write is done on this thread before the task first waits; a failure to keep the
        // size must not keep the window open.
        startDetached(nullptr, preferences->saveWindowGeometry(geometry), "keep the window size");
    }
    QMainWindow::closeEvent(event);
}

LirmaWalletApp::~LirmaWalletApp() = default;

}  // namespace lirma
