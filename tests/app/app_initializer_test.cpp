/*
 * Tests how the app starts and when it locks. The AppInitializer tests put wallets, PIN and
 * balances into an AppHarness, start the app from it and read the router's stack to see what a
 * return to the window did. The AppEntry tests go through AppEntry::start() with stores of their
 * own, and end either with a window at its first route or with no window and an error text. Much
 * of the outcome arrives through the event loop, so many checks wait for it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/app_entry.h"
#include "app/app_initializer.h"
#include "app/lifecycle_lock.h"
#include "app/lirma_wallet_app.h"
#include "core/network/node_manager.h"
#include "data/repositories/box_store.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_store_backend.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "state/first_frame_gate.h"
#include "state/providers/node_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fake_node.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

using test::AppHarness;

const std::string kAddress = "lirma13wm6a6sea08j7auq63wy42l8fsrwd9jkp4f3yx";

TEST(AppInitializer, ShowsTheMainWindowAtTheFirstRouteWithTheSharedStateLoaded) {
    AppHarness app;
    app.addWallet("1", "Main", kAddress);
    app.setBalance(kAddress, Amount(7'000'000'000));
    AppInitializer& init = app.startApp("/home");
    EXPECT_EQ(init.window()->windowTitle(), "Lirma Wallet");
    EXPECT_TRUE(init.window()->isVisible());
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/home"});
    // The first frame already lists the wallet; the node list follows it.
    EXPECT_NE(app.find("walletCard_1"), nullptr);
    ASSERT_TRUE(test::waitUntil([&] {
        QWidget* bar = app.find("nodeBar");
        return bar && bar->property("health").toString() == "healthy";
    }));
    // The balance needs an answer from the node, so it may come after the card: 7'000'000'000
    // nlirma, shown as 7 LRM.
    ASSERT_TRUE(test::waitUntil([&] {
        auto* balance = app.findIn<QLabel>(app.find("walletCard_1"), "walletBalance");
        return balance && balance->text() == "7 LRM";
    }));
    EXPECT_EQ(app.topWidget()->objectName(), "HomeScreen");  // no warning over it
}

TEST(AppInitializer, LocksAfterTheWindowWasHiddenOrMinimised) {
    AppHarness app;
    app.addWallet("1", "Main", kAddress);
    app.setPin("246810");
    AppInitializer& init = app.startApp("/home");
    QMainWindow& window = app.window();

    // A second page, so that the check below shows the lock replacing the whole stack and not only
    // covering the top page.
    app.router().push(routes::receive);
    test::waitFor();
    ASSERT_EQ(app.stack(), (std::vector<std::string>{"/home", "/receive"}));
    window.showMinimized();
    test::waitFor();
    window.showNormal();
    test::waitFor();
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});

    // Unlocking leads home; hiding the window locks again.
    app.type("pinField", "246810");
    ASSERT_TRUE(app.reach("/home"));
    window.hide();
    test::waitFor();
    window.show();
    test::waitFor();
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});
    // The return has used up the mark of having been hidden, so the same hiding is not counted a
    // second time.
    EXPECT_FALSE(init.lifecycleLock()->wasHidden());
}

TEST(AppInitializer, AProcessStartedAtWalletCreationLocksOnceThePinIsSet) {
    AppHarness app;
    app.startApp("/onboarding/create");
    app.click("importButton");
    ASSERT_EQ(app.path(), "/onboarding/import");
    app.window().showMinimized();
    test::waitFor();
    app.window().showNormal();
    test::waitFor();
    // No PIN is stored yet, so there is nothing to unlock with: the return leaves both pages as
    // they were.
    EXPECT_EQ(app.stack(), (std::vector<std::string>{"/onboarding/create", "/onboarding/import"}));

    // The PIN was set and the wallet is home: from now on a return locks, as in any session.
    app.addWallet("1", "Main", kAddress);
    app.setPin("246810");
    app.router().go(routes::home);
    test::waitFor();
    app.window().showMinimized();
    test::waitFor();
    app.window().showNormal();
    test::waitFor();
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});
}

TEST(AppInitializer, WarnsAboutACompromisedDeviceUntilAcknowledged) {
    AppHarness app;
    app.startApp("/onboarding/create", true);
    const auto warningShown = [&] { return app.topWidget()->objectName() == "securityWarning"; };
    ASSERT_TRUE(test::waitUntil(warningShown));
    EXPECT_EQ(app.text("dialogTitle"), "Security Warning");
    EXPECT_EQ(app.text("dialogText"),
              "This device appears to be rooted or jailbroken. Your wallet keys may be at risk."
              "\n\nWe strongly recommend using a non-compromised device to store cryptocurrency.");
    app.key(Qt::Key_Escape);  // only the button closes it
    ASSERT_TRUE(warningShown());
    EXPECT_EQ(app.text("dialogButton_ok"), "I understand the risks");
    app.click("dialogButton_ok");
    EXPECT_TRUE(test::waitUntil([&] { return !warningShown(); }));
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/onboarding/create"});
}

TEST(AppEntry, StartsAtTheFirstRouteOfTheStores) {
    test::TempDir dir;
    AppEntry entry;
    // The in-memory backend keeps the test off the desktop's own credential store. The empty
    // folder holds no wallet, so the first route is the creation of one.
    ASSERT_TRUE(entry.start({dir.path(), std::make_shared<InMemorySecureStoreBackend>()}));
    ASSERT_NE(entry.window(), nullptr);
    EXPECT_TRUE(entry.window()->isVisible());
    EXPECT_EQ(entry.window()->windowTitle(), "Lirma Wallet");
    EXPECT_EQ(entry.window()->router()->currentPath(), "/onboarding/create");
}

// Requests that the first screen makes while it is built wait for its first frame, which their
// answers could not reach anyway; then they go out, and the balance is shown.
TEST(AppEntry, TheFirstScreensBalancesAreAskedForAfterItsFirstFrame) {
    test::TempDir dir;
    {
        // The block ends the store and the repository before AppEntry opens the same folder, so
        // the wallet is found on disk as a new process would find it.
        auto store = BoxStore::open(dir.path());
        WalletRepository wallets(store);
        test::awaitTask(wallets.init());
        test::awaitTask(wallets.createWallet(WalletModel("1", "Main", kAddress)));
    }
    const std::string spendable = "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + kAddress;
    test::FakeNode node;
    node.on("GET", AppHarness::kStatusPath, AppHarness::statusAnswer());
    node.on("GET", spendable,
            test::FakeResponse::json(
                {{"balances", Json::array({{{"denom", "nlirma"}, {"amount", "7000000000"}}})}}));
    node.on("GET", "/chain-api/brevicore/inference/streamvesting/total_vesting/" + kAddress,
            test::FakeResponse::withStatus(404));

    AppEntry entry;
    // The override leads the app's requests to the fake node's host and port. It is handed to
    // start() because the first screen is already built when start() returns.
    ASSERT_TRUE(entry.start({dir.path(), std::make_shared<InMemorySecureStoreBackend>()},
                            {nodeManagerProvider.overrideWithValue(std::make_shared<NodeManager>(
                                std::vector<std::string>{node.host()}, node.port()))}));
    ASSERT_EQ(entry.window()->router()->currentPath(), "/home");
    EXPECT_FALSE(FirstFrameGate::isOpen());
    // Notes whether the gate was open when the window's first Paint event arrived. An event filter
    // is called before the window handles the event, so this is the state ahead of that frame.
    // seen keeps later paints from overwriting it, gateOpen begins as true so that a probe that
    // never ran cannot pass for a closed gate, and returning false lets the event go on.
    struct FirstPaint : QObject {
        bool seen = false;
        bool gateOpen = true;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !seen) {
                seen = true;
                gateOpen = FirstFrameGate::isOpen();
            }
            return false;
        }
    } probe;
    entry.window()->installEventFilter(&probe);
    ASSERT_TRUE(test::waitUntil([&] { return probe.seen; }, 5000));
    EXPECT_FALSE(probe.gateOpen);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            auto* card = entry.window()->findChild<QWidget*>("walletCard_1");
            auto* balance = card ? card->findChild<QLabel*>("walletBalance") : nullptr;
            return balance && balance->text() == "7 LRM";
        },
        10000));
    EXPECT_TRUE(FirstFrameGate::isOpen());
    EXPECT_GE(node.count("GET", spendable), 1u);
}

// Closes the error window a failed start shows, keeping the text it showed.
struct ErrorWindowCloser {
    QString shown;
    QTimer timer;
    // A modal box run inside start() keeps the call from returning, so nothing after it could
    // close the box. The timer ticks in the box's own event loop, which is why a closer must exist
    // before start() is called. The lambda holds this, so the object must stay where it was made.
    ErrorWindowCloser() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // With no modal widget, or one that is no QMessageBox, the cast gives null and this
            // tick does nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->informativeText();
                box->close();
            }
        });
        timer.start();
    }
};

TEST(AppEntry, AFailedStartShowsItsTextInAnErrorWindow) {
    test::TempDir dir;
    // A file where the store's folder should be: the store cannot be opened.
    QFile blocker(QString::fromStdString(dir.file("blocked")));
    // A folder cannot be made beneath a plain file, whatever rights the user has, so the start
    // fails for root too.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ErrorWindowCloser closer;
    const QString& shown = closer.shown;
    AppEntry entry;
    EXPECT_FALSE(entry.start(
        {dir.file("blocked") + "/store", std::make_shared<InMemorySecureStoreBackend>()}));
    EXPECT_EQ(entry.window(), nullptr);
    EXPECT_EQ(entry.errorText(),
              "Exception: Cannot create the folder " + dir.file("blocked") + "/store");
    EXPECT_EQ(shown.toStdString(), entry.errorText());
}

// A credential store that is not there at all: every question fails as QtKeychain reports a
// session without a Secret Service.
class MissingStore : public InMemorySecureStoreBackend {
public:
    // The co_return after the throw is never reached, yet it makes the function a coroutine. The
    // exception is therefore kept in the task and comes out where the task is awaited, not at the
    // call itself.
    QCoro::Task<std::optional<std::string>> read(std::string) override {
        throw CredentialStoreUnavailable("Could not connect: No such file or directory");
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<std::string>> keys() override {
        throw CredentialStoreUnavailable("Could not connect: No such file or directory");
        co_return std::vector<std::string>{};
    }
};

TEST(AppEntry, WithoutACredentialStoreTheErrorWindowSaysWhatToInstall) {
    test::TempDir dir;
    ErrorWindowCloser closer;
    const QString& shown = closer.shown;
    AppEntry entry;
    EXPECT_FALSE(entry.start({dir.path(), std::make_shared<MissingStore>()}));
    EXPECT_EQ(entry.errorText(), "Exception: Could not connect: No such file or directory");
    // The help comes first and the raw error last, whereas the failed start above shows the error
    // alone.
    EXPECT_TRUE(shown.startsWith(AppEntry::missingCredentialStoreText())) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(entry.errorText())));
#if defined(Q_OS_LINUX)
    EXPECT_TRUE(shown.contains("Secret Service"));
    EXPECT_TRUE(shown.contains("sudo apt install gnome-keyring"));
#endif
}

}  // namespace
}  // namespace lirma
