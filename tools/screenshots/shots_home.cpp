#include "support/app_harness.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::AppHarness;
using test::ScreenHarness;

std::unique_ptr<ScreenHarness> twoWallets() {
    auto app = std::make_unique<AppHarness>();
    app->addWallet("1700000000000", "Main Wallet", kSampleAddress);
    app->addWallet("1700000000001", "Savings", kSampleAddress2);
    app->setBalance(kSampleAddress, Amount("1234567890123"), Amount("250000000000"));
    app->setBalance(kSampleAddress2, Amount("42500000000"));
    // The status answer is held back by 40 ms, giving the page a delay to measure; "home" waits
    // for `nodeLatency` before it is grabbed.
    app->setStatus(AppHarness::statusAnswer().after(std::chrono::milliseconds(40)));
    return app;
}

std::unique_ptr<ScreenHarness> noWallets() { return std::make_unique<AppHarness>(); }

const bool registered = [] {
    addWith("home", twoWallets, [](ScreenHarness& app) {
        app.start("/home");
        lirma::test::waitUntil([&] { return app.find("nodeLatency") != nullptr; });
    });
    addWith("home-empty", noWallets, [](ScreenHarness& app) { app.start("/home"); });
    return true;
}();

}  // namespace
}  // namespace lirma::shots
