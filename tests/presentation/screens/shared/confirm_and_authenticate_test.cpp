/*
 * These tests cover the shared confirm button and the authentication behind it. A press runs the
 * biometric prompt if that is enabled, otherwise the PIN page, and the screen's action runs after
 * one of them succeeds. The fixture puts the button on a plain page and counts the action's runs,
 * so a test can tell a refused press from an accepted one. The later tests check the button's look
 * while work is running and a page that goes away during the prompt.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "data/services/secure_storage_service.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/theme.h"
#include "presentation/widgets/page_scaffold.h"
#include "support/app_harness.h"
#include "support/await_task.h"

namespace lirma {
namespace {

using test::AppHarness;
using test::awaitTask;

// A signing screen stand-in holding the shared confirm control; its action counts its runs.
struct ConfirmControlFixture : ::testing::Test {
    // The PIN is stored and the page started before the button is made, because the button needs
    // the page as its parent. After that the page owns the button, so both raw pointers are valid
    // only as long as this page stays on the stack.
    ConfirmControlFixture() {
        app.addRoute("/signing");
        app.setPin("246810");
        app.start("/signing");
        screen = app.page();
        confirm = new ConfirmAuthButton(&app.env(), screen, "Confirm");
        confirm->setAction([this]() -> QCoro::Task<> {
            ++actions;
            co_return;
        });
        screen->bodyLayout()->addWidget(confirm);
        test::waitFor();
    }
    QPushButton* button() { return confirm->button(); }
    // A failed ASSERT_NE leaves just this helper, which must return void for that reason; the
    // caller then fails in its own wait for the action.
    void enterPin(const QString& pin) {
        auto* field = app.find<QLineEdit>("pinField");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClicks(field, pin);
    }

    AppHarness app;
    PageScaffold* screen = nullptr;
    ConfirmAuthButton* confirm = nullptr;
    int actions = 0;
};

TEST_F(ConfirmControlFixture, PinCheckGuardsTheActionAndTheButtonWaitsMeanwhile) {
    app.click("confirmButton");
    ASSERT_EQ(app.path(), "/auth/pin-verify");
    ASSERT_TRUE(test::waitUntil([&] { return button()->text() == "Authenticating..."; }));
    EXPECT_FALSE(button()->isEnabled());
    button()->click();  // a second press while authenticating is ignored
    // Two entries are the signing page and one PIN page; a press that was not ignored would have
    // added a third.
    EXPECT_EQ(app.stack().size(), 2u);

    // Leaving the PIN screen unverified only restores the button.
    app.click("backButton");
    ASSERT_TRUE(test::waitUntil([&] { return button()->isEnabled(); }));
    EXPECT_EQ(app.path(), "/signing");
    EXPECT_EQ(button()->text(), "Confirm");
    EXPECT_EQ(actions, 0);

    app.click("confirmButton");
    enterPin("246810");
    ASSERT_TRUE(test::waitUntil([&] { return actions == 1; }));
    EXPECT_EQ(app.path(), "/signing");
    EXPECT_EQ(button()->text(), "Confirm");
    EXPECT_EQ(app.biometrics().prompts, 0);  // biometrics are off: no prompt at all
}

TEST_F(ConfirmControlFixture, EnabledBiometricsReplaceThePinUnlessThePromptFails) {
    awaitTask(app.storage().setBiometricEnabled(true));
    app.biometrics().available = true;
    app.biometrics().succeed = true;
    app.click("confirmButton");
    ASSERT_TRUE(test::waitUntil([&] { return actions == 1; }));
    EXPECT_EQ(app.path(), "/signing");
    EXPECT_EQ(app.biometrics().prompts, 1);

    // With the same setting still on, a failed prompt leads to the PIN page instead of ending the
    // attempt, and the right PIN then runs the action a second time.
    app.biometrics().succeed = false;
    app.click("confirmButton");
    ASSERT_TRUE(app.reach("/auth/pin-verify"));
    EXPECT_EQ(app.biometrics().prompts, 2);
    enterPin("246810");
    ASSERT_TRUE(test::waitUntil([&] { return actions == 2; }));
}

TEST_F(ConfirmControlFixture, WorkingShowsTheProgressInsteadOfTheButton) {
    confirm->setWorking(true);
    ASSERT_TRUE(test::waitUntil([&] { return app.find("confirmProgress") != nullptr; }));
    EXPECT_EQ(app.find("confirmButton"), nullptr);
    // Called directly because the button is hidden and cannot be clicked; the guard has to sit in
    // trigger() itself and not just in the button's state.
    confirm->trigger();
    test::waitFor();
    EXPECT_EQ(app.path(), "/signing");  // nothing starts while a transaction runs
    confirm->setWorking(false);
    EXPECT_NE(app.find("confirmButton"), nullptr);
    EXPECT_EQ(app.find("confirmProgress"), nullptr);
}

// A press that is done within the delay changes nothing on the screen (nothing flickers, nothing
// is painted while it runs); a longer one shows its progress after the delay, until it ends.
TEST_F(ConfirmControlFixture, TheBusyLookWaitsForAWaitWorthShowing) {
    awaitTask(app.storage().setBiometricEnabled(true));
    app.biometrics().available = true;
    app.biometrics().succeed = true;
    // Counts the events that would be seen as flicker: a change between enabled and disabled, or a
    // widget being shown. Returning false lets the events through, so the widgets behave as usual.
    struct LookChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::EnabledChange || event->type() == QEvent::Show) ++count;
            return false;
        }
    } changes;
    // Looked up as a child because the progress is hidden at this point, and the filter must be in
    // place before the first press.
    auto* progress = confirm->findChild<QWidget*>("confirmProgress");
    ASSERT_NE(progress, nullptr);
    button()->installEventFilter(&changes);
    progress->installEventFilter(&changes);

    // Captured by reference, so changing it later changes the next run without setting a new
    // action. At zero the action never suspends, and it has finished by the time click() returns.
    std::chrono::milliseconds work{0};
    confirm->setAction([&]() -> QCoro::Task<> {
        ++actions;
        confirm->setWorking(true);
        if (work.count() > 0) co_await QCoro::sleepFor(work);
        confirm->setWorking(false);
    });
    app.click("confirmButton");
    ASSERT_EQ(actions, 1);
    // Waits for twice the delay, so a timer left running by the finished press would have fired
    // and been counted.
    test::waitFor(2 * Theme::kBusyLookDelayMs);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(button()->text(), "Confirm");

    // Four delays of work leave about three in which the progress can be seen. The clock starts
    // before the press, so the progress showing up earlier than one delay fails the check below.
    work = std::chrono::milliseconds(4 * Theme::kBusyLookDelayMs);
    QElapsedTimer clock;
    clock.start();
    app.click("confirmButton");
    ASSERT_TRUE(test::waitUntil([&] { return progress->isVisible(); }));
    EXPECT_GE(clock.elapsed(), Theme::kBusyLookDelayMs);
    EXPECT_FALSE(button()->isVisible());
    // The action has to end before the test does, since it refers to local variables of this test.
    ASSERT_TRUE(test::waitUntil([&] { return actions == 2 && button()->isVisible(); }));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_EQ(button()->text(), "Confirm");
}

TEST_F(ConfirmControlFixture, AScreenLeftDuringThePromptNeverOpensThePin) {
    awaitTask(app.storage().setBiometricEnabled(true));
    app.biometrics().available = true;
    app.biometrics().succeed = false;
    app.biometrics().delay = std::chrono::milliseconds(50);
    // A QPointer becomes null when its page is deleted, so the check can notice after the prompt
    // that its screen is gone.
    QPointer<PageScaffold> gone = screen;
    // The task starts running at once and waits in the 50 ms prompt, which leaves time to replace
    // the page before the prompt answers with a failure.
    auto check = authenticateUser(&app.env(), gone);
    app.router().go("/signing");  // replaces the page before the prompt has answered
    test::waitFor();
    EXPECT_FALSE(test::awaitTask(std::move(check)));
    // A failed prompt would normally open the PIN page; a stack holding just the new signing page
    // shows that this step was skipped.
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/signing"});
}

}  // namespace
}  // namespace lirma
