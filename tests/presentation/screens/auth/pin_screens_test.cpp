/*
 * Operates the PIN pages as a user would, through number pad clicks or typing in a field, and
 * checks the texts shown, the route reached, and what ends up in wallet state, storage and the
 * auth service. The setup tests push the onboarding PIN page with a phrase and a wallet name. The
 * entry tests unlock the app at "/auth/pin" and use the verify and change pages, which close with
 * a value for the coroutine that pushed them. Stored PINs and settings are arranged before the
 * page opens, and work that finishes through the event loop is awaited before its outcome is
 * checked.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>

#include "core/detached_task.h"
#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "presentation/navigation/routes.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/providers/auth_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"

namespace lirma {
namespace {

using test::AppHarness;
using test::awaitTask;

// A 24-word BIP39 phrase carries its checksum in the last word. For all-zero entropy that word is
// "art", so a 24th "abandon" would make the phrase invalid.
const std::string kValidPhrase = [] {
    std::string p;
    for (int i = 0; i < 23; ++i) p += "abandon ";
    return p + "art";  // zero entropy
}();

// --- SetPinScreen -------------------------------------------------------------------------

struct SetPinFixture : ::testing::Test {
    // Completing the setup leads to "/home", so that route must exist. No PIN is set here; a test
    // that needs one sets it before calling open().
    SetPinFixture() { app.addRoute(routes::home.pattern); }
    // Starts on the create page and pushes the PIN page over it, so a stack of one after "/home"
    // is reached shows that both onboarding pages are gone.
    void open(const std::string& phrase = kValidPhrase, const std::string& name = "Savings") {
        app.start("/onboarding/create");
        app.router().push(routes::onboardingPin, SetPinArgs{phrase, name});
        test::waitFor();
    }
    // Clicks one key per digit, found by object name: '7' becomes "numpad_7".
    void press(const QString& digits) {
        for (QChar d : digits) app.click(QString("numpad_%1").arg(d));
    }
    std::vector<WalletModel> wallets() { return app.container().read(walletsProvider)->state(); }
    AppHarness app;
};

TEST_F(SetPinFixture, TwoEqualEntriesSetThePinAndStoreTheWallet) {
    open();
    EXPECT_EQ(app.page()->title(), "Set PIN");
    EXPECT_EQ(app.text("pinHeading"), "Create a 6-digit PIN");
    press("123456");
    EXPECT_EQ(app.text("pinHeading"), "Confirm your PIN");
    // The sixth digit completes an entry without any confirm key. A mismatch goes back to the
    // first step and drops the first entry too, so the PIN has to be entered twice again below.
    press("123457");
    EXPECT_EQ(app.text("pinHeading"), "Create a 6-digit PIN");
    EXPECT_EQ(app.text("pinError"), "PINs do not match. Try again.");
    EXPECT_TRUE(wallets().empty());

    press("123456");
    EXPECT_EQ(app.find("pinError"), nullptr);  // a key clears the error
    press("123456");
    ASSERT_TRUE(app.reach("/home"));
    EXPECT_EQ(app.stack().size(), 1u);
    ASSERT_EQ(wallets().size(), 1u);
    EXPECT_EQ(wallets()[0].name(), "Savings");
    // The phrase is looked up under the id of the listed wallet, so the wallet list and the secret
    // storage must agree.
    EXPECT_EQ(awaitTask(app.storage().getMnemonic(wallets()[0].id())), kValidPhrase);
    auto auth = app.container().read(authServiceProvider);
    EXPECT_TRUE(awaitTask(auth->verifyPin("123456")));
    EXPECT_EQ(app.biometrics().prompts, 0);
}

TEST_F(SetPinFixture, DeleteRemovesTheLastDigitAndDoesNothingWithoutDigits) {
    open();
    app.click("numpad_delete");
    EXPECT_EQ(app.text("pinHeading"), "Create a 6-digit PIN");
    press("12");
    app.click("numpad_delete");
    // The heading alone does not prove the deletion: had the 2 stayed, "122345" would fill the
    // first entry and the 6 would begin the confirmation, under the same heading. The matching
    // confirmation and verifyPin() below settle it.
    press("23456");  // 1 2 3 4 5 6
    EXPECT_EQ(app.text("pinHeading"), "Confirm your PIN");
    press("123456");
    ASSERT_TRUE(app.reach("/home"));
    EXPECT_TRUE(awaitTask(app.container().read(authServiceProvider)->verifyPin("123456")));
}

TEST_F(SetPinFixture, BiometricOfferOnlyWhenAvailable) {
    // Each round needs its own harness, because completing a setup leaves a PIN and a wallet
    // behind and the page would then skip the entry steps.
    for (const bool enable : {false, true}) {
        AppHarness other;
        other.addRoute(routes::home.pattern);
        other.biometrics().available = true;
        other.start("/onboarding/create");
        other.router().push(routes::onboardingPin, SetPinArgs{kValidPhrase, "W"});
        test::waitFor();
        // Twelve presses of the same key: six for the entry and six for its confirmation.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 6; ++i) other.click("numpad_1");
        ASSERT_TRUE(test::waitUntil([&] { return other.find("dialogButton_enable") != nullptr; }));
        EXPECT_EQ(other.text("dialogTitle"), "Enable Biometrics?");
        EXPECT_EQ(other.text("dialogText"), "Use Face ID / fingerprint to unlock your wallet?");
        other.click(enable ? "dialogButton_enable" : "dialogButton_skip");
        ASSERT_TRUE(other.reach("/home"));
        // Skipping leaves no item under this key at all, rather than one that says no.
        EXPECT_EQ(other.secrets().items().count("biometric_enabled"), enable ? 1u : 0u);
        EXPECT_EQ(other.biometrics().prompts, 0);  // no prompt is run here
    }
    // Not available: no offer at all.
    open();
    press("111111");
    press("111111");
    ASSERT_TRUE(app.reach("/home"));
    EXPECT_EQ(app.secrets().items().count("biometric_enabled"), 0u);
}

TEST_F(SetPinFixture, WithAPinAlreadySetStoresAtOnceOrShowsTheErrorAlone) {
    // The PIN must be in place before the page opens: the page then asks for nothing and stores
    // the wallet straight away.
    app.setPin("654321");
    open(kValidPhrase, "Second");
    ASSERT_TRUE(app.reach("/home"));
    ASSERT_EQ(wallets().size(), 1u);
    EXPECT_EQ(wallets()[0].name(), "Second");

    app.router().push(routes::onboardingPin, SetPinArgs{"not a phrase", "Bad"});
    // With no entry step there is nothing to retype, so the error has its own label and the number
    // pad and heading are absent. The existing PIN must survive the failure.
    ASSERT_TRUE(test::waitUntil([&] { return app.find("pinErrorAlone") != nullptr; }));
    EXPECT_EQ(app.text("pinErrorAlone"), "Exception: Invalid mnemonic");
    EXPECT_EQ(app.find("numberPad"), nullptr);
    EXPECT_EQ(app.find("pinHeading"), nullptr);
    EXPECT_TRUE(awaitTask(app.container().read(authServiceProvider)->verifyPin("654321")));
    app.key(Qt::Key_Escape);
    EXPECT_EQ(app.path(), "/home");
}

// A failure after the PIN was created keeps the confirmation step; deleting and entering the
// last digit again repeats the completion.
TEST_F(SetPinFixture, AFailedStoreShowsItsTextAndCanBeRetried) {
    // The phrase is not checked when the page opens; it is refused only on storing, after both
    // entries have matched.
    open("not a phrase", "Bad");
    press("222222");
    press("222222");
    ASSERT_TRUE(test::waitUntil([&] { return app.find("pinError") != nullptr; }));
    EXPECT_EQ(app.text("pinError"), "Exception: Invalid mnemonic");
    EXPECT_EQ(app.text("pinHeading"), "Confirm your PIN");
    EXPECT_EQ(app.path(), "/onboarding/pin");
    app.click("numpad_3");  // a seventh digit is ignored: the error stays
    EXPECT_EQ(app.text("pinError"), "Exception: Invalid mnemonic");
    // Deleting leaves five digits, so one more 2 brings the confirmation back to six and triggers
    // the completion again. The phrase is still invalid, so the same error returns.
    app.click("numpad_delete");
    press("2");
    ASSERT_TRUE(test::waitUntil([&] { return app.find("pinError") != nullptr; }));
    EXPECT_EQ(app.text("pinError"), "Exception: Invalid mnemonic");
    EXPECT_TRUE(wallets().empty());
}

// --- PinEntryScreen -----------------------------------------------------------------------

constexpr const char* kAddress = "lirma1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq";

// Starts with one wallet and the PIN 246810 in place, which gives the wipe and cool-down tests
// something to lose or keep.
struct PinEntryFixture : ::testing::Test {
    PinEntryFixture() {
        app.addRoute(routes::home.pattern);
        app.addWallet("1700000000000", "Main", kAddress, "phrase");
        app.setPin("246810");
    }
    // Types a PIN and waits until the screen has answered.
    void enter(const QString& pin) {
        // A failed ASSERT here leaves only this helper; the calling test goes on to its next line.
        auto* field = app.find<QLineEdit>("pinField");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClicks(field, pin);
        // The spinner marks a check in progress. The short extra wait lets the page finish
        // updating before the caller reads its texts.
        test::waitUntil([&] { return !app.find("spinner"); });
        test::waitFor(30);
    }
    // Pushes a PIN route and records the value it is closed with.
    void push(const char* path) {
        // Clears the value of an earlier page, which would otherwise satisfy the caller's wait at
        // once.
        result.reset();
        startDetached(
            nullptr,
            [](AppHarness& a, std::optional<QVariant>& out, std::string p) -> QCoro::Task<> {
                // The lambda is a temporary, so it captures nothing: parameters live in the
                // coroutine frame and outlast it. The path is taken by value for the same reason,
                // while the two references point to fixture members.
                out = co_await a.router().pushForResult(p);
            }(app, result, path),
            "PIN page");
        test::waitFor();
    }
    AppHarness app;
    // Empty while the pushed page is open, then the value it closed with.
    std::optional<QVariant> result;
};

TEST_F(PinEntryFixture, LoginCountsWrongPinsAndWipesOnTheFifth) {
    app.start("/auth/pin");
    EXPECT_EQ(app.find("titleBar"), nullptr);  // no way back from the lock
    EXPECT_EQ(app.text("pinTitle"), "Enter PIN");
    auto* field = app.find<QLineEdit>("pinField");
    EXPECT_EQ(field->placeholderText(), "Enter PIN");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // The same field pointer serves all rounds, so a wrong PIN must clear the field in place and
    // not rebuild the page.
    for (int remaining : {4, 3, 2, 1}) {
        enter("000000");
        EXPECT_EQ(app.text("pinError"),
                  QString("Wrong PIN. %1 attempts remaining.").arg(remaining));
        EXPECT_EQ(app.text("pinField"), "");
        EXPECT_FALSE(field->isUndoAvailable()) << "an undo would bring the PIN back";
    }
    // The fifth wrong PIN shows no further count: it removes the wallets and replaces the whole
    // stack with onboarding.
    enter("000000");
    ASSERT_TRUE(app.reach("/onboarding/create"));
    EXPECT_EQ(app.stack().size(), 1u);
    EXPECT_TRUE(app.container().read(walletsProvider)->state().empty());
}

TEST_F(PinEntryFixture, LoginCoolsDownWhenWipingIsOff) {
    // With wiping off, the fifth wrong PIN starts a waiting time instead and the wallet stays.
    awaitTask(app.storage().setWipeOnFailedAttempts(false));
    app.start("/auth/pin");
    for (int i = 0; i < 5; ++i) enter("000000");
    const QRegularExpression cooldown("^Too many attempts\\. Wait (\\d+)s\\.$");
    auto match = cooldown.match(app.text("pinError"));
    ASSERT_TRUE(match.hasMatch()) << app.text("pinError").toStdString();
    // The text counts down from 30 seconds; the lower bound leaves two seconds for the time the
    // test itself takes.
    EXPECT_GE(match.captured(1).toInt(), 28);
    EXPECT_LE(match.captured(1).toInt(), 30);
    enter("246810");  // refused during the cool-down, whatever the PIN
    EXPECT_TRUE(cooldown.match(app.text("pinError")).hasMatch());
    EXPECT_EQ(app.path(), "/auth/pin");
    EXPECT_EQ(app.container().read(walletsProvider)->state().size(), 1u);
}

TEST_F(PinEntryFixture, LoginAcceptsTheRightPinAndRefusesNonDigits) {
    app.start("/auth/pin");
    auto* field = app.find<QLineEdit>("pinField");
    field->setFocus();
    // The letters and the dash are dropped one by one while the digits around them are kept,
    // leaving "123".
    QTest::keyClicks(field, "12ab-3");
    EXPECT_EQ(field->text(), "123");
    // Without this the next PIN would be appended to "123" and cut off at six characters.
    field->clear();
    enter("2468109");  // the seventh character is refused
    ASSERT_TRUE(app.reach("/home"));
    EXPECT_EQ(app.stack().size(), 1u);
    EXPECT_EQ(app.biometrics().prompts, 0);  // biometrics are off
}

TEST_F(PinEntryFixture, LoginWithBiometricsSkipsThePin) {
    // The user's stored setting and the device's availability are separate conditions, and both
    // are set before the page opens, since the prompt appears without any input.
    awaitTask(app.storage().setBiometricEnabled(true));
    app.biometrics().available = true;
    app.biometrics().succeed = true;
    app.start("/auth/pin");
    ASSERT_TRUE(app.reach("/home"));
    EXPECT_EQ(app.biometrics().prompts, 1);
}

TEST_F(PinEntryFixture, AFailedBiometricPromptLeavesThePinReady) {
    awaitTask(app.storage().setBiometricEnabled(true));
    // Success is not switched on here, so the prompt runs and fails.
    app.biometrics().available = true;
    app.start("/auth/pin");
    ASSERT_TRUE(test::waitUntil([&] { return app.biometrics().prompts == 1; }));
    // The prompt count shows only that the prompt was started; this wait gives its failure time to
    // reach the page before the checks that nothing changed.
    test::waitFor(30);
    EXPECT_EQ(app.path(), "/auth/pin");
    EXPECT_EQ(app.find("pinError"), nullptr);
    enter("246810");
    ASSERT_TRUE(app.reach("/home"));
}

TEST_F(PinEntryFixture, VerifyClosesWithTheOutcome) {
    app.start("/home");
    push("/auth/pin-verify");
    ASSERT_NE(app.find("backButton"), nullptr);
    EXPECT_EQ(app.text("pinTitle"), "Enter PIN");
    enter("111111");
    EXPECT_EQ(app.text("pinError"), "Wrong PIN. 4 attempts remaining.");
    EXPECT_EQ(app.text("pinField"), "");
    enter("246810");
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QVariant(true));
    EXPECT_EQ(app.path(), "/home");

    // Both ways of leaving, the back button and Escape, must close the page with an explicit
    // false, so the caller can tell a refusal from a success.
    for (bool viaKey : {false, true}) {
        push("/auth/pin-verify");
        if (viaKey) {
            app.key(Qt::Key_Escape);
        } else {
            app.click("backButton");
        }
        ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, QVariant(false));
    }
    EXPECT_EQ(app.biometrics().prompts, 0);  // callers try biometrics themselves
}

// One field serves two steps: the right current PIN changes the title and empties the field
// instead of closing the page. The new PIN is entered once, without confirmation, and closes the
// page with true.
TEST_F(PinEntryFixture, ChangeAsksCurrentThenNewPin) {
    app.start("/home");
    push("/auth/pin-change");
    EXPECT_EQ(app.text("pinTitle"), "Enter Current PIN");
    enter("999999");
    EXPECT_EQ(app.text("pinError"), "Wrong PIN. 4 attempts remaining.");
    EXPECT_EQ(app.text("pinTitle"), "Enter Current PIN");
    enter("246810");
    EXPECT_EQ(app.text("pinTitle"), "Enter New PIN");
    EXPECT_EQ(app.text("pinField"), "");
    EXPECT_EQ(app.find("pinError"), nullptr);
    enter("135790");
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QVariant(true));
    auto auth = app.container().read(authServiceProvider);
    EXPECT_TRUE(awaitTask(auth->verifyPin("135790")));
    // The old PIN must stop working, which shows it was replaced and not merely joined by the new
    // one.
    EXPECT_FALSE(awaitTask(auth->verifyPin("246810")));
}

}  // namespace
}  // namespace lirma
