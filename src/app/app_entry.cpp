#include "app/app_entry.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include "app/app_initializer.h"
#include "app/app_translations.h"
#include "app/desktop_color_scheme.h"
#include "app/desktop_notifications.h"
#include "app/funds_arrival_watch.h"
#include "app/lirma_wallet_app.h"
#include "app/main_menu.h"
#include "app/theme_follower.h"
#include "core/config/app_info.h"
#include "core/log_categories.h"
#include "core/log_file.h"
#include "data/repositories/box_store.h"
#include "presentation/theme.h"
#include "state/first_frame_gate.h"
#include "state/provider_container.h"
#include "state/providers/address_book_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/preferences_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

// The logo drawn at whatever size the desktop asks for, when it asks: a QIcon made from the SVG
// file name would load the SVG icon plugin during start-up for an icon the first frame does not
// need.
class LogoIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        QSvgRenderer(QStringLiteral(":/assets/logo.svg")).render(painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(), size), mode, state);
        painter.end();
        return QPixmap::fromImage(image);
    }
    QIconEngine* clone() const override { return new LogoIconEngine; }
};

// Opens the first-frame gate once the window's first frame is complete, or after a while if the
// window is not painted (started hidden), so that no waiting request is lost.
class FirstFrameOpener : public QObject {
public:
    explicit FirstFrameOpener(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
        QTimer::singleShot(kLatestOpenMs, this, [] { FirstFrameGate::open(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the whole frame: its children and the flush come after the window's own
            // paint event.
            QTimer::singleShot(0, this, [] { FirstFrameGate::open(); });
        }
        return false;
    }

private:
    static constexpr int kLatestOpenMs = 1000;
};

}  // namespace

AppEntry::AppEntry() = default;

void AppEntry::describeApplication() {
    // The name also names the data folder (no organisation name: the folder of earlier
    // installs stays where it is).
    QCoreApplication::setApplicationName("lirma-wallet");
    QCoreApplication::setApplicationVersion(appinfo::kVersion);
    QGuiApplication::setApplicationDisplayName(QObject::tr("Lirma Wallet"));
    QGuiApplication::setDesktopFileName(appinfo::kApplicationId);
}

void AppEntry::configureApplication(QApplication& app) {
    // Before any text is made, the display name included.
    AppTranslations::install(app, QLocale::system().uiLanguages());
    describeApplication();
    QApplication::setWindowIcon(QIcon(new LogoIconEngine));
    Theme::apply(app);
    Theme::followSystem(app);
}

QString AppEntry::missingCredentialStoreText() {
#if defined(Q_OS_MACOS)
    return QObject::tr(
        "Lirma Wallet keeps its keys in the macOS Keychain, which did not answer. Sign in to "
        "your user account again and start Lirma Wallet.");
#elif defined(Q_OS_WIN)
    return QObject::tr(
        "Lirma Wallet keeps its keys in the Windows Credential Manager, which did not answer. "
        "Check that the Credential Manager service is running and start Lirma Wallet again.");
#else
    return QObject::tr(
        "Lirma Wallet keeps its keys in the desktop's credential store, and no Secret Service "
        "(or KWallet) answers in this session.\n\nInstall one and sign in again, then start "
        "Lirma Wallet: GNOME Keyring (sudo apt install gnome-keyring) on most desktops, KWallet "
        "(sudo apt install kwalletmanager) on KDE Plasma, or KeePassXC with its Secret Service "
        "integration turned on.");
#endif
}

AppEntry::~AppEntry() {
    // The window's screens hold subscriptions into the container: they go first.
    fundsWatch_.reset();
    initializer_.reset();
    themeFollower_.reset();
    container_.reset();
    // Whatever still waited for a frame belonged to the holders just gone.
    FirstFrameGate::open();
    if (logging_) LogFile::uninstall();
}

LirmaWalletApp* AppEntry::window() const { return initializer_ ? initializer_->window() : nullptr; }

bool AppEntry::start(StartupOptions options, std::vector<Override> overrides) {
    // The log lives next to the boxes, so that one folder holds all the app writes.
    const std::string folder =
        options.storeFolder.empty() ? BoxStore::defaultFolder() : options.storeFolder;
    LogFile::install(folder);
    logging_ = true;
    qCInfo(lcApp) << "starting";
    StartupOutcome outcome = QCoro::waitFor(runStartup(std::move(options)));
    if (!outcome.result) {
        errorText_ = outcome.errorText;
        qCCritical(lcApp) << "start-up failed:" << errorText_.c_str();
        QMessageBox box(QMessageBox::Critical, QObject::tr("Lirma Wallet"),
                        QObject::tr("Lirma Wallet could not start."), QMessageBox::Close);
        box.setObjectName("startupError");
        QString text = QString::fromStdString(errorText_);
        if (outcome.credentialStoreMissing) text = missingCredentialStoreText() + "\n\n" + text;
        box.setInformativeText(text);
        box.exec();
        return false;
    }
    StartupResult& started = *outcome.result;
    overrides.push_back(walletRepositoryProvider.overrideWithValue(started.walletRepository));
    overrides.push_back(nodeRepositoryProvider.overrideWithValue(started.nodeRepository));
    overrides.push_back(
        preferencesRepositoryProvider.overrideWithValue(started.preferencesRepository));
    overrides.push_back(
        addressBookRepositoryProvider.overrideWithValue(started.addressBookRepository));
    overrides.push_back(walletStoreCheckProvider.overrideWithValue(
        std::make_shared<ValueNotifier<WalletStoreCheck>>(WalletStoreCheck{
            started.restoredWallets,
            {started.walletsWithoutPhrase.begin(), started.walletsWithoutPhrase.end()}})));
    container_ = std::make_unique<ProviderContainer>(std::move(overrides));
    // The chosen theme before the first page is built, so that it is drawn once.
    desktopScheme_ = std::make_unique<DesktopColorScheme>();
    themeFollower_ =
        std::make_unique<ThemeFollower>(*static_cast<QApplication*>(QCoreApplication::instance()),
                                        *container_, desktopScheme_.get());
    ScreenEnv env;
    env.container = container_.get();
    // The first screen's requests go out after its first frame, which they would not reach
    // anyway.
    FirstFrameGate::close();
    initializer_ = std::make_unique<AppInitializer>(started.firstRoute, std::move(env));
    initializer_->mainMenu()->setDataFolder(QString::fromStdString(folder));
    fundsWatch_ =
        std::make_unique<FundsArrivalWatch>(*container_, std::make_shared<DesktopNotifications>());
    initializer_->show();
    new FirstFrameOpener(window());
    return true;
}

}  // namespace lirma
