/*
 * Registers the pictures of the PIN and receive screens, pairing a harness factory with a setup
 * that drives the app to the state to be grabbed. Registration runs during static initialization,
 * before `main`; the factories and setups run later, once for each theme, so a setup cannot rely
 * on anything left by another one.
 */
#include <QLineEdit>
#include <QTest>

#include "presentation/navigation/routes.h"
#include "support/app_harness.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::AppHarness;
using test::ScreenHarness;

// A harness with one wallet, a PIN and a stand-in home page below the pictured screen.
std::unique_ptr<ScreenHarness> withWallet() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    app->addWallet("1700000000000", "Main Wallet", kSampleAddress);
    // "pin-change-new" types these same digits to get past the current PIN, so the two must change
    // together; "pin-login" types 000000, which must stay different.
    app->setPin("246810");
    return app;
}

std::unique_ptr<ScreenHarness> empty() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    return app;
}

void press(ScreenHarness& app, const QString& digits) {
    for (QChar d : digits) app.click(QString("numpad_%1").arg(d));
}

// Returns without an error when `pinField` is not on the page, and the picture is then taken with
// nothing typed.
void typePin(ScreenHarness& app, const QString& pin) {
    auto* field = app.find<QLineEdit>("pinField");
    if (!field) return;
    field->setFocus();
    QTest::keyClicks(field, pin);
    lirma::test::waitFor(100);
}

const bool registered = [] {
    addWith("pin-set", empty, [](ScreenHarness& app) {
        app.start("/onboarding/create");
        app.router().push(routes::onboardingPin, SetPinArgs{kSamplePhrase, "My Wallet"});
        lirma::test::waitFor();
        press(app, "123");
    });
    addWith("pin-set-mismatch", empty, [](ScreenHarness& app) {
        app.start("/onboarding/create");
        app.router().push(routes::onboardingPin, SetPinArgs{kSamplePhrase, "My Wallet"});
        lirma::test::waitFor();
        // The first six digits complete the entry and the next six answer the request to repeat
        // it; they must differ to show the mismatch.
        press(app, "123456");
        press(app, "654321");
    });
    addWith("pin-login", withWallet, [](ScreenHarness& app) {
        app.start("/auth/pin");
        typePin(app, "000000");
    });
    addWith("pin-verify", withWallet, [](ScreenHarness& app) {
        app.start("/home");
        app.router().push("/auth/pin-verify");
        lirma::test::waitFor();
    });
    addWith("pin-change-new", withWallet, [](ScreenHarness& app) {
        app.start("/home");
        app.router().push("/auth/pin-change");
        lirma::test::waitFor();
        typePin(app, "246810");
    });
    addWith("receive", withWallet, [](ScreenHarness& app) {
        app.start("/home");
        app.router().push(routes::receive);
    });
    addWith("receive-no-wallet", empty, [](ScreenHarness& app) { app.start("/receive"); });
    return true;
}();

}  // namespace
}  // namespace lirma::shots
