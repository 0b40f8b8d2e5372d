#pragma once

// Every operation is one read, write or delete of one key in the credential store and returns a
// task that completes when the store has answered. Nothing is cached. Store failures are not
// caught here; absent keys give the defaults below.

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

#include "data/models/local_date_time.h"
#include "data/services/secure_store_backend.h"

namespace lirma {

class SecureStorageService {
public:
    static constexpr const char* kMnemonicPrefix = "mnemonic_";
    static constexpr const char* kPinHashKey = "pin_hash";
    static constexpr const char* kPinSaltKey = "pin_salt";
    static constexpr const char* kFailedAttemptsKey = "failed_attempts";
    static constexpr const char* kCooldownUntilKey = "cooldown_until";
    static constexpr const char* kBiometricEnabledKey = "biometric_enabled";
    static constexpr const char* kWipeOnFailedAttemptsKey = "wipe_on_failed_attempts";

    // The platform's credential store.
    SecureStorageService();
    explicit SecureStorageService(std::shared_ptr<SecureStoreBackend> backend);

    QCoro::Task<> saveMnemonic(std::string walletId, std::string phrase);
    QCoro::Task<std::optional<std::string>> getMnemonic(std::string walletId);
    QCoro::Task<> deleteMnemonic(std::string walletId);
    // A wallet's only secret is its phrase.
    QCoro::Task<> deleteWallet(std::string walletId);

    QCoro::Task<> savePinHash(std::string hash);
    QCoro::Task<std::optional<std::string>> getPinHash();
    QCoro::Task<> saveSalt(std::string salt);
    QCoro::Task<std::optional<std::string>> getSalt();

    QCoro::Task<> saveFailedAttempts(int count);
    // 0 when absent or not a decimal integer.
    QCoro::Task<int> getFailedAttempts();
    // Nothing deletes the key.
    QCoro::Task<> saveCooldownUntil(std::optional<LocalDateTime> deadline);
    // Nothing when absent or not ISO-8601.
    QCoro::Task<std::optional<LocalDateTime>> getCooldownUntil();

    // On only for the exact text "true".
    QCoro::Task<bool> isBiometricEnabled();
    QCoro::Task<> setBiometricEnabled(bool enabled);
    // Off only for the exact text "false".
    QCoro::Task<bool> isWipeOnFailedAttempts();
    QCoro::Task<> setWipeOnFailedAttempts(bool enabled);

    // Removes every item of the application's store in one call: phrases, PIN, counter,
    // deadline and both preferences.
    QCoro::Task<> eraseAll();

private:
    std::shared_ptr<SecureStoreBackend> backend_;
};

}  // namespace lirma
