#include "data/services/startup_sequence.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <set>

#include "core/bytes.h"
#include "core/errors.h"
#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

Q_LOGGING_CATEGORY(lcStartup, "lirma.startup")

namespace {

// Phrases without a wallet record go; records without a phrase are reported. A wipe after
// failed PINs that was cut short (its records gone, the secure store not yet erased) is
// finished, so that no PIN and no counter of erased wallets outlive them.
QCoro::Task<> reconcileStores(SecureStorageService& secrets, const WalletRepository& wallets,
                              StartupResult& result) {
    std::set<std::string> recordIds;
    for (const WalletModel& wallet : wallets.getWallets()) recordIds.insert(wallet.id());
    std::set<std::string> phraseIds;
    for (std::string& id : co_await secrets.walletIdsWithPhrase()) phraseIds.insert(std::move(id));

    if (recordIds.empty() &&
        co_await secrets.getFailedAttempts() >= AuthService::kMaxFailedAttempts &&
        co_await secrets.isWipeOnFailedAttempts()) {
        qCWarning(lcStartup) << "Finishing an erase after failed PINs that was interrupted";
        co_await secrets.eraseAll();
        result.removedPhrases.assign(phraseIds.begin(), phraseIds.end());
        co_return;
    }
    for (const std::string& id : phraseIds) {
        if (recordIds.count(id)) continue;
        co_await secrets.deleteMnemonic(id);
        result.removedPhrases.push_back(id);
        qCInfo(lcStartup) << "Removed the phrase of a wallet that has no record:"
                          << QString::fromStdString(id);
    }
    for (const std::string& id : recordIds) {
        if (phraseIds.count(id)) continue;
        result.walletsWithoutPhrase.push_back(id);
        qCWarning(lcStartup) << "The wallet" << QString::fromStdString(id)
                             << "has no phrase in the secure store";
    }
}

}  // namespace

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
    auto preferences = std::make_shared<PreferencesRepository>(store);
    co_await preferences->init();
    auto addressBook = std::make_shared<AddressBookRepository>(store);
    co_await addressBook->init();

    bool hasWallets = !wallets->getWallets().empty();

    // A store of its own for these questions; the application's shared one comes later.
    SecureStorageService secureStorage(options.secureStore ? options.secureStore
                                                           : makePlatformSecureStoreBackend());
    StartupResult result{{}, store, wallets, nodes, preferences, addressBook, {}, {}};
    try {
        co_await reconcileStores(secureStorage, *wallets, result);
    } catch (const std::exception& error) {
        // Tidying up is not worth refusing to start over; a store that cannot be read at all
        // fails the PIN question just below.
        qCWarning(lcStartup) << "The stores could not be checked against each other:"
                             << error.what();
    }
    const bool pinSet = co_await secureStorage.hasPin();
    result.firstRoute = firstRouteFor(hasWallets, pinSet);
    co_return result;
}

QCoro::Task<StartupOutcome> runStartup(StartupOptions options) {
    StartupOutcome outcome;
    try {
        outcome.result = co_await startUp(std::move(options));
    } catch (const CredentialStoreUnavailable& error) {
        outcome.errorText = errorText(error);
        outcome.credentialStoreMissing = true;
    } catch (const std::exception& error) {
        outcome.errorText = errorText(error);
    } catch (...) {
        outcome.errorText = QCoreApplication::translate("Errors", "Unknown error").toStdString();
    }
    if (!outcome.result && outcome.errorText.empty()) {
        outcome.errorText = QCoreApplication::translate("Errors", "Start-up failed").toStdString();
    }
    co_return outcome;
}

}  // namespace lirma
