// The menu bar of the real main window: its commands, their keys, and what each does on the
// page shown.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include "app/app_initializer.h"
#include "app/lirma_wallet_app.h"
#include "app/main_menu.h"
#include "core/config/app_info.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/widgets/dialogs.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "support/app_harness.h"

namespace lirma {
namespace {

using test::AppHarness;

const std::string kAddress = "lirma13wm6a6sea08j7auq63wy42l8fsrwd9jkp4f3yx";

// Stores the wallet, its balance and the PIN before the app runs. Each test then calls startApp
// with the route it needs and keeps the result in init.
struct MenuFixture : ::testing::Test {
    MenuFixture() {
        app.addWallet("1", "Main", kAddress);
        app.setBalance(kAddress, Amount(7'000'000'000));
        app.setPin("246810");
    }
    // Valid only once a test has set init, which is null until then.
    MainMenu& menu() { return *init->mainMenu(); }
    // Splits a combination such as Ctrl+L into its key and its modifiers, which the harness takes
    // as separate arguments.
    void press(QKeyCombination key) { app.key(key.key(), key.keyboardModifiers()); }

    AppHarness app;
    AppInitializer* init = nullptr;
};

TEST_F(MenuFixture, CommandsCarryTheirKeysAndFollowThePage) {
    init = &app.startApp("/auth/pin");
    ASSERT_NE(app.window().menuBar(), nullptr);
    const struct {
        QAction* action;
        QKeySequence key;
    } keys[] = {
        {menu().lockAction(), QKeySequence(Qt::CTRL | Qt::Key_L)},
        {menu().refreshAction(), QKeySequence(Qt::Key_F5)},
        {menu().settingsAction(), QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {menu().quitAction(), QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    // Expectations, not assertions, so one wrong shortcut does not keep the remaining ones from
    // being checked; the action's text tells which failed.
    for (const auto& entry : keys) {
        EXPECT_EQ(entry.action->shortcut(), entry.key) << entry.action->text().toStdString();
    }
    // Behind the PIN there is nothing to lock, refresh or set; Quit and About always work.
    EXPECT_FALSE(menu().lockAction()->isEnabled());
    EXPECT_FALSE(menu().refreshAction()->isEnabled());
    EXPECT_FALSE(menu().settingsAction()->isEnabled());
    EXPECT_TRUE(menu().quitAction()->isEnabled());
    EXPECT_TRUE(menu().aboutAction()->isEnabled());
    // Qt does not trigger a disabled action by its shortcut, so the stack must stay at the PIN
    // page.
    press(Qt::CTRL | Qt::Key_Comma);
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});

    // The same digits the fixture stored as the PIN. The menu is read again only after home is
    // reached, since the actions' enabled state follows the page.
    app.type("pinField", "246810");
    ASSERT_TRUE(app.reach("/home"));
    EXPECT_TRUE(menu().lockAction()->isEnabled());
    EXPECT_TRUE(menu().settingsAction()->isEnabled());

    // Settings opens once, however often its key is pressed.
    press(Qt::CTRL | Qt::Key_Comma);
    // Pressed with settings already on top: a second push would make the stack three entries long
    // instead of two.
    press(Qt::CTRL | Qt::Key_Comma);
    EXPECT_EQ(app.stack(), (std::vector<std::string>{"/home", "/settings"}));
}

TEST_F(MenuFixture, LockNowClosesWhatIsOpenAndShowsThePin) {
    init = &app.startApp("/home");
    app.router().push(routes::receive);
    test::waitFor();
    press(Qt::CTRL | Qt::Key_L);
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});
    // Locked: the key does nothing more.
    press(Qt::CTRL | Qt::Key_L);
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});

    // The command itself (a modal window keeps the keys to itself) closes what floats above.
    app.type("pinField", "246810");
    ASSERT_TRUE(app.reach("/home"));
    // A QPointer turns null if the dialog is deleted on closing, so the last check can still look
    // at it.
    QPointer<AppDialog> about = menu().showAbout();
    test::waitFor();
    menu().lockAction()->trigger();
    test::waitFor();
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/auth/pin"});
    // Deleted or merely hidden both count as closed. The null test comes first so that a deleted
    // dialog is not dereferenced.
    EXPECT_TRUE(test::waitUntil([&] { return !about || !about->isVisible(); }));
}

TEST_F(MenuFixture, RefreshAsksThePageAndTheControlIsVisible) {
    init = &app.startApp("/home");
    const std::string balancePath = "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + kAddress;
    // Start-up asks for the balance by itself. Waiting for that request before counting keeps it
    // from being mistaken for the refresh: if the count is 1 here, the command must bring it to at
    // least 2.
    ASSERT_TRUE(test::waitUntil([&] { return app.node().count("GET", balancePath) > 0; }));
    const std::size_t before = app.node().count("GET", balancePath);
    menu().refreshAction()->trigger();
    EXPECT_TRUE(test::waitUntil([&] { return app.node().count("GET", balancePath) > before; }));
    // Gives requests still under way from the menu's refresh time to arrive, so that the count
    // taken next is a fair base for the button.
    test::waitFor(100);

    QWidget* control = app.find("refreshButton");
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible());
    const std::size_t again = app.node().count("GET", balancePath);
    app.click("refreshButton");
    EXPECT_TRUE(test::waitUntil([&] { return app.node().count("GET", balancePath) > again; }));
}

TEST_F(MenuFixture, AboutNamesVersionLicenceQtAndDataFolder) {
    init = &app.startApp("/home");
    // Set before the window is opened, so that the path is there to be shown.
    menu().setDataFolder("/home/someone/.local/share/lirma-wallet");
    menu().aboutAction()->trigger();
    test::waitFor();
    QPointer<QWidget> dialog = app.topWidget();
    ASSERT_EQ(dialog->objectName(), "aboutDialog");
    // A label that is not found yields "(missing)", so the comparison fails with a readable text
    // instead of a null dereference.
    auto value = [&](const char* name) {
        auto* label = app.find<WrapAnywhereLabel>(name);
        return label ? label->value().toStdString() : std::string("(missing)");
    };
    EXPECT_EQ(value("aboutVersion"), appinfo::kVersion);
    EXPECT_NE(value("aboutLicence").find("MIT"), std::string::npos);
    EXPECT_EQ(value("aboutQt"), qVersion());
    EXPECT_EQ(value("aboutDataFolder"), "/home/someone/.local/share/lirma-wallet");
    app.click("dialogButton_close");
    // Closing may delete the dialog, so the wait accepts a null pointer as well as a hidden
    // window.
    EXPECT_TRUE(test::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
}

}  // namespace
}  // namespace lirma
