#include "data/services/startup_sequence.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <charconv>
#include <set>

#include "core/crypto/address_service.h"
#include "core/errors.h"
#include "core/secret.h"
#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

Q_LOGGING_CATEGORY(lcStartup, "lirma.startup")

namespace {

// The wallet's id is its creation time in milliseconds; an id that is not one (not digits, or
// past the year 9999) gets the time of its restoring.
LocalDateTime creationTimeOf(const std::string& id) {
    constexpr std::int64_t kLatestMillis = 253'402'300'799'999;
    std::int64_t millis = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), millis);
    if (id.empty() || error != std::errc() || end != id.data() + id.size() || millis < 0 ||
        millis > kLatestMillis) {
        return LocalDateTime::now();
    }
    return LocalDateTime::fromUnixMicros(millis * 1000);
}

// The record of a wallet whose phrase has none in this data folder: the phrase is the wallet,
// the record (address, id, creation time) follows from it. Nothing when the phrase went
// meanwhile.
QCoro::Task<std::optional<WalletModel>> restoreRecord(SecureStorageService& secrets,
                                                      WalletRepository& wallets, std::string id) {
    std::optional<std::string> stored = co_await secrets.getMnemonic(id);
    if (!stored) co_return std::nullopt;
    const SecretText phrase(std::move(*stored));
    WalletModel record(id, QCoreApplication::translate("Wallets", "Recovered wallet").toStdString(),
                       AddressService::fromMnemonic(phrase), creationTimeOf(id));
    co_await wallets.createWallet(record);
    co_return record;
}

// The credential store holds the only copy of a wallet's key, and other installs of the wallet
// (another data folder, a moved or deleted one) share it: no phrase is ever deleted here. A
// phrase without a record gets its record back; a record without a phrase is reported and
// kept. A wipe after failed PINs that was cut short (its records gone, the secure store not yet
// erased) is finished, so that no PIN and no counter of erased wallets outlive them.
QCoro::Task<> reconcileStores(SecureStorageService& secrets, WalletRepository& wallets,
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
        result.erasedPhrases.assign(phraseIds.begin(), phraseIds.end());
        co_return;
    }
    for (const std::string& id : phraseIds) {
        if (recordIds.count(id)) continue;
        try {
            if (auto record = co_await restoreRecord(secrets, wallets, id)) {
                result.restoredWallets.push_back(std::move(*record));
                qCInfo(lcStartup) << "Restored the record of the wallet"
                                  << QString::fromStdString(id)
                                  << "from its phrase in the secure store";
            }
        } catch (const std::exception& error) {
            // The phrase stays where it is; the next start tries again.
            qCWarning(lcStartup) << "The wallet" << QString::fromStdString(id)
                                 << "could not be restored:" << error.what();
        }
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

    // A store of its own for these questions; the application's shared one comes later.
    SecureStorageService secureStorage(options.secureStore ? options.secureStore
                                                           : makePlatformSecureStoreBackend());
    StartupResult result{store, wallets, nodes, preferences, addressBook};
    try {
        co_await reconcileStores(secureStorage, *wallets, result);
    } catch (const std::exception& error) {
        // Tidying up is not worth refusing to start over; a store that cannot be read at all
        // fails the PIN question just below.
        qCWarning(lcStartup) << "The stores could not be checked against each other:"
                             << error.what();
    }
    const bool pinSet = co_await secureStorage.hasPin();
    // After the check: a restored wallet counts, an erased one does not.
    result.firstRoute = firstRouteFor(!wallets->getWallets().empty(), pinSet);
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
