#include "data/services/startup_sequence.h"

#include "core/bytes.h"
#include "core/errors.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

std::string firstRouteFor(bool hasWallets, bool pinSet) {
    if (!hasWallets) return kRouteOnboardingCreate;
    return pinSet ? kRouteAuthPin : kRouteHome;
}

QCoro::Task<StartupResult> startUp(StartupOptions options) {
    std::string folder =
        options.storeFolder.empty() ? BoxStore::defaultFolder() : options.storeFolder;
    auto store = BoxStore::open(folder);

    auto wallets = std::make_shared<WalletRepository>(store);
    co_await wallets->init();
    auto nodes = std::make_shared<NodeRepository>(store);
    co_await nodes->init();

    bool hasWallets = !wallets->getWallets().empty();

    // A store of its own for this one question; the application's shared one comes later.
    SecureStorageService secureStorage(options.secureStore ? options.secureStore
                                                           : makePlatformSecureStoreBackend());
    auto pinHash = co_await secureStorage.getPinHash();
    bool pinSet = pinHash.has_value();
    if (pinHash) secureWipe(*pinHash);

    co_return StartupResult{firstRouteFor(hasWallets, pinSet), store, wallets, nodes};
}

QCoro::Task<StartupOutcome> runStartup(StartupOptions options) {
    StartupOutcome outcome;
    try {
        outcome.result = co_await startUp(std::move(options));
    } catch (const std::exception& error) {
        outcome.errorText = errorText(error);
    } catch (...) {
        outcome.errorText = "Unknown error";
    }
    if (!outcome.result && outcome.errorText.empty()) outcome.errorText = "Start-up failed";
    co_return outcome;
}

}  // namespace lirma
