/*
 * Builds the credential store backend for a service name, by default one process-wide string that
 * tests can replace, and hands it the older store whose items it takes over.
 */
#include "data/services/keychain_secure_store_backend.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

namespace {
std::string& serviceName() {
    static std::string name = "lirma-wallet";
    return name;
}
}  // namespace

const std::string& secureStoreService() { return serviceName(); }

// Affects only backends made afterwards, since the factory below takes its name by value.
void useSecureStoreServiceForTests(std::string service) { serviceName() = std::move(service); }

std::shared_ptr<SecureStoreBackend> makePlatformSecureStoreBackend() {
    return makePlatformSecureStoreBackend(secureStoreService());
}

// Wallet phrases are not among the fixed names, so erasing them depends on the index.
std::shared_ptr<SecureStoreBackend> makePlatformSecureStoreBackend(std::string service) {
    // The fixed names are erased even when the index that lists the items is lost.
    std::vector<std::string> knownKeys = {
        SecureStorageService::kPinRecordKey,
        SecureStorageService::kPinHashKey,
        SecureStorageService::kPinSaltKey,
        SecureStorageService::kFailedAttemptsKey,
        SecureStorageService::kCooldownUntilKey,
        SecureStorageService::kBiometricEnabledKey,
        SecureStorageService::kWipeOnFailedAttemptsKey,
    };
    // Copies the name, so this must precede the move below; the result is null without libsecret.
    auto legacy = makeLegacySecretServiceBackend(service);
    return std::make_shared<KeychainSecureStoreBackend>(std::move(service), std::move(knownKeys),
                                                        std::move(legacy));
}

}  // namespace lirma
