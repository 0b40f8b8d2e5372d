#pragma once

// Every operation is one read, write or delete of one key in the credential store and returns a
// task that completes when the store has answered. Nothing is cached. Store failures are not
// caught here; absent keys give the defaults below.

#include "core/task.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/local_date_time.h"
#include "data/services/secure_store_backend.h"

namespace lirma {

// A moment in Unix time: the cool-down deadline is kept in it, so that a change of time zone
// or of daylight saving time neither shortens nor stretches a cool-down across a restart.
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

// The salt and the hash of the PIN, both base64 text.
struct PinRecord {
    std::string salt;
    std::string hash;
};

class SecureStorageService {
public:
    static constexpr const char* kMnemonicPrefix = "mnemonic_";
    static constexpr const char* kPinHashKey = "pin_hash";
    static constexpr const char* kPinSaltKey = "pin_salt";
    // Salt and hash in one item ("salt:hash"), so that no write can pair a salt with the hash
    // of another one; "pin_salt" and "pin_hash" are only read, from installs made before.
    static constexpr const char* kPinRecordKey = "pin_record";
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
    // The ids of every wallet whose phrase is in the store (no phrase is read).
    QCoro::Task<std::vector<std::string>> walletIdsWithPhrase();

    QCoro::Task<> savePinHash(std::string hash);
    QCoro::Task<std::optional<std::string>> getPinHash();
    QCoro::Task<> saveSalt(std::string salt);
    QCoro::Task<std::optional<std::string>> getSalt();
    // Writes salt and hash as one item, then removes the separate items of older installs.
    QCoro::Task<> savePin(PinRecord pin);
    // The one-item form, or else both separate items; nothing when either half is missing.
    QCoro::Task<std::optional<PinRecord>> getPin();
    // True when a PIN hash is stored in either form.
    QCoro::Task<bool> hasPin();

    QCoro::Task<> saveFailedAttempts(int count);
    // 0 when absent or not a decimal integer.
    QCoro::Task<int> getFailedAttempts();
    // Written as ISO-8601 UTC text ("...Z"); nothing deletes the key.
    QCoro::Task<> saveCooldownUntil(std::optional<UtcTime> deadline);
    // Nothing when absent or not ISO-8601; text without a zone (written by older installs) is
    // local time.
    QCoro::Task<std::optional<UtcTime>> getCooldownUntil();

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
