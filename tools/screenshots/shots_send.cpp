/*
 * Registers the send form, its confirmation and the outcomes of a transfer. The form is filled in
 * through its widgets, while the confirmation and result pages receive their state as route
 * arguments, so these pictures need no broadcast. They share one funded wallet and a helper that
 * opens a page above the home route.
 */
#include <QLineEdit>

#include "presentation/navigation/routes.h"
#include "state/providers/balance_provider.h"
#include "support/app_harness.h"
#include "support/event_wait.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::AppHarness;
using test::ScreenHarness;

// The balance set here decides which amounts the form refuses, so "send-errors" depends on it.
std::unique_ptr<ScreenHarness> wallet() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    app->addWallet("1700000000000", "Main Wallet", kSampleAddress, kSamplePhrase);
    app->setBalance(kSampleAddress, Amount("1234560000000"));
    return app;
}

// Starts at the home route so that the pushed page has one below it, then waits for the page to be
// built, so that a setup can look up its fields right afterwards.
void push(ScreenHarness& app, const Location& location) {
    app.start("/home");
    app.router().push(location);
    lirma::test::waitFor();
}

const bool registered = [] {
    addWith("send", wallet, [](ScreenHarness& app) { push(app, routes::send.location()); });
    // Casting the harness to `AppHarness` is valid because `wallet` creates one; this setup must
    // not be paired with a factory that returns a plain `ScreenHarness`.
    addWith("send-errors", wallet, [](ScreenHarness& app) {
        push(app, routes::send.location());
        // Only a loaded balance refuses an amount: the shot waits for it.
        auto balance = static_cast<AppHarness&>(app).container().read(balanceProvider);
        // The balance arrives asynchronously. Clicking on before it is there would show the
        // address error without the one for the amount.
        test::waitUntil([&] { return balance->state().hasValue(); });
        app.find<QLineEdit>("recipientField")->setText("lirma1notanaddress");
        app.find<QLineEdit>("amountField")->setText("5000");
        app.click("continueButton");
    });
    addWith("send-nlirma", wallet, [](ScreenHarness& app) {
        push(app, routes::send.location());
        app.find<QLineEdit>("recipientField")->setText(QString::fromStdString(kSampleAddress2));
        // The amount is typed before the unit is switched, so the picture shows what the switch
        // does to an amount already entered.
        app.find<QLineEdit>("amountField")->setText("1.5");
        app.click("unitChip_nlirma");
    });
    addWith("send-confirm", wallet, [](ScreenHarness& app) {
        push(app, routes::sendConfirm.location(ConfirmSendArgs{kSampleAddress2, "1500000000"}));
    });
    addWith("send-result-success", wallet, [](ScreenHarness& app) {
        push(app,
             routes::sendResult.location(SendResultArgs{
                 true, "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08", ""}));
    });
    // A transfer the node took, then the block that included it, then one its block refused.
    addWith("send-result-pending", wallet, [](ScreenHarness& app) {
        // The first three arguments are the outcome, the hash and the error text; later fields are
        // set by name, so those not mentioned keep their defaults.
        SendResultArgs args{true,
                            "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08", ""};
        args.pending = true;
        push(app, routes::sendResult.location(args));
    });
    addWith("send-result-confirmed", wallet, [](ScreenHarness& app) {
        SendResultArgs args{true,
                            "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08", ""};
        // A height and no `pending` flag marks the transfer as included in a block.
        args.height = 48213;
        push(app, routes::sendResult.location(args));
    });
    // Failed, yet with a hash and a height: the transfer was included in a block and refused
    // there. "send-result-failure" has neither, as that transfer never reached a block.
    addWith("send-result-failed-in-block", wallet, [](ScreenHarness& app) {
        SendResultArgs args{
            false, "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08",
            "failed to execute message; message index: 0: spendable balance 1500000000nlirma is "
            "smaller than 2000000000nlirma: insufficient funds"};
        args.height = 48213;
        push(app, routes::sendResult.location(args));
    });
    addWith("send-result-failure", wallet, [](ScreenHarness& app) {
        push(app, routes::sendResult.location(
                      SendResultArgs{false, "",
                                     "insufficient funds: 1500000000nlirma is smaller than "
                                     "2000000000nlirma"}));
    });
    return true;
}();

}  // namespace
}  // namespace lirma::shots
