/*
 * Registers the onboarding pictures, from creating a wallet to naming it. They use the plain
 * harness that add supplies, as no stored wallet is needed. Most setups click through from the
 * create page, so a renamed button affects the later steps as well.
 */
#include <QPlainTextEdit>

#include "presentation/navigation/routes.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::ScreenHarness;

const bool registered = [] {
    add("onboarding-create", [](ScreenHarness& app) { app.start("/onboarding/create"); });
    add("onboarding-backup", [](ScreenHarness& app) {
        app.start("/onboarding/create");
        app.click("createButton");
        app.click("confirmCheck");
    });
    add("onboarding-verify", [](ScreenHarness& app) {
        app.start("/onboarding/create");
        app.click("createButton");
        app.click("confirmCheck");
        app.click("continueButton");
        // A wrong answer on purpose, to picture the failed check.
        app.type("verifyAnswer", "wrong");
        app.click("verifyButton");
    });
    add("onboarding-import", [](ScreenHarness& app) {
        app.start("/onboarding/create");
        app.click("importButton");
        app.type("wordField_1", "legal");
        app.type("wordField_2", "winner");
        // An unfinished word after two complete ones, so the fields show different states.
        app.type("wordField_3", "ab");
    });
    add("onboarding-import-paste", [](ScreenHarness& app) {
        app.start("/onboarding/create");
        app.click("importButton");
        app.click("modePaste");
        app.find<QPlainTextEdit>("pasteField")->setPlainText("legal winner thank year wave");
        // The same name as the button clicked on the create page, now on the import page. Five
        // words are too few for a phrase.
        app.click("importButton");
    });
    add("onboarding-name", [](ScreenHarness& app) {
        app.start("/onboarding/create");
        app.router().push(routes::onboardingName, NameWalletArgs{kSamplePhrase});
    });
    return true;
}();

}  // namespace
}  // namespace lirma::shots
