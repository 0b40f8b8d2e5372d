/*
 * Stores wallet phrases, the PIN, the lock-out counter and deadline, and two preferences as text
 * items of a SecureStoreBackend, and reads them back, with a default where a number or date is
 * absent or malformed. The backend handle is the sole state. A PIN is saved as one joined item,
 * while reading still accepts separate salt and hash items. Phrases share a key prefix, which lets
 * the wallet ids be listed from key names.
 */
#include "data/services/secure_storage_service.h"

#include <charconv>

#include "core/bytes.h"
#include "core/errors.h"

namespace lirma {

// Each task copies the backend handle before waiting, so it never reads `this` afterwards.

SecureStorageService::SecureStorageService()
    : SecureStorageService(makePlatformSecureStoreBackend()) {}

SecureStorageService::SecureStorageService(std::shared_ptr<SecureStoreBackend> backend)
    : backend_(std::move(backend)) {
    // A null handle is refused here because the methods below dereference theirs without a check.
    if (!backend_) throw LirmaException("No secure store");
}

QCoro::Task<> SecureStorageService::saveMnemonic(std::string walletId, std::string phrase) {
    auto backend = backend_;
    co_await backend->write(kMnemonicPrefix + walletId, std::move(phrase));
}

QCoro::Task<std::optional<std::string>> SecureStorageService::getMnemonic(std::string walletId) {
    auto backend = backend_;
    co_return co_await backend->read(kMnemonicPrefix + walletId);
}

QCoro::Task<> SecureStorageService::deleteMnemonic(std::string walletId) {
    auto backend = backend_;
    co_await backend->remove(kMnemonicPrefix + walletId);
}

QCoro::Task<> SecureStorageService::deleteWallet(std::string walletId) {
    auto backend = backend_;
    co_await backend->remove(kMnemonicPrefix + walletId);
}

QCoro::Task<std::vector<std::string>> SecureStorageService::walletIdsWithPhrase() {
    auto backend = backend_;
    const std::string prefix = kMnemonicPrefix;
    std::vector<std::string> ids;
    for (const std::string& key : co_await backend->keys()) {
        // The key must be longer than the prefix, so a bare "mnemonic_" yields no empty id.
        // "mnemonic_w1" gives "w1", and "pin_record" is passed over.
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) {
            ids.push_back(key.substr(prefix.size()));
        }
    }
    co_return ids;
}

QCoro::Task<> SecureStorageService::savePin(PinRecord pin) {
    auto backend = backend_;
    std::string value = pin.salt + ":" + pin.hash;
    // The pair stays in the coroutine's frame across each wait, so both halves are wiped before
    // the first one.
    secureWipe(pin.salt);
    secureWipe(pin.hash);
    // The write must come before the removals: if it throws, they are not reached and a PIN held
    // in the old pair is still there for getPin.
    co_await backend->write(kPinRecordKey, std::move(value));
    // The one item is the truth from here on; removing the old pair only tidies up.
    co_await backend->remove(kPinHashKey);
    co_await backend->remove(kPinSaltKey);
}

QCoro::Task<std::optional<PinRecord>> SecureStorageService::getPin() {
    auto backend = backend_;
    // The joined item wins, so an old pair left by a savePin that stopped before its removals is
    // ignored. An item without a colon gives nothing, and the old pair is not tried then.
    if (auto record = co_await backend->read(kPinRecordKey)) {
        const auto colon = record->find(':');
        std::optional<PinRecord> pin;
        if (colon != std::string::npos) {
            // Base64 text has no colon, so the first one is the divider: "ab:cd" gives salt "ab"
            // and hash "cd". Both are copies and survive the wipe below.
            pin = PinRecord{record->substr(0, colon), record->substr(colon + 1)};
        }
        secureWipe(*record);
        co_return pin;
    }
    auto salt = co_await backend->read(kPinSaltKey);
    auto hash = co_await backend->read(kPinHashKey);
    if (!salt || !hash) {
        if (salt) secureWipe(*salt);
        if (hash) secureWipe(*hash);
        co_return std::nullopt;
    }
    co_return PinRecord{std::move(*salt), std::move(*hash)};
}

QCoro::Task<bool> SecureStorageService::hasPin() {
    auto backend = backend_;
    // A lone salt does not count as a PIN, so its key is not asked for.
    for (const char* key : {kPinRecordKey, kPinHashKey}) {
        if (auto value = co_await backend->read(key)) {
            secureWipe(*value);
            co_return true;
        }
    }
    co_return false;
}

QCoro::Task<> SecureStorageService::savePinHash(std::string hash) {
    auto backend = backend_;
    co_await backend->write(kPinHashKey, std::move(hash));
}

QCoro::Task<std::optional<std::string>> SecureStorageService::getPinHash() {
    auto backend = backend_;
    co_return co_await backend->read(kPinHashKey);
}

QCoro::Task<> SecureStorageService::saveSalt(std::string salt) {
    auto backend = backend_;
    co_await backend->write(kPinSaltKey, std::move(salt));
}

QCoro::Task<std::optional<std::string>> SecureStorageService::getSalt() {
    auto backend = backend_;
    co_return co_await backend->read(kPinSaltKey);
}

QCoro::Task<> SecureStorageService::saveFailedAttempts(int count) {
    auto backend = backend_;
    co_await backend->write(kFailedAttemptsKey, std::to_string(count));
}

QCoro::Task<int> SecureStorageService::getFailedAttempts() {
    auto backend = backend_;
    auto text = co_await backend->read(kFailedAttemptsKey);
    if (!text || text->empty()) co_return 0;
    // A decimal integer with an optional sign, nothing else.
    std::string_view digits = *text;
    // std::from_chars takes a leading minus but not a plus, so "+3" has to lose its sign first.
    // front() relies on the check for empty text above.
    if (digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing must use up the whole text: "12x" reads 12 but stops at the x and gives 0, as does a
    // number too large for int.
    if (error != std::errc() || end != digits.data() + digits.size()) co_return 0;
    co_return value;
}

QCoro::Task<> SecureStorageService::saveCooldownUntil(std::optional<UtcTime> deadline) {
    auto backend = backend_;
    if (deadline) {
        // The UTC wall time, written with the local-time formatter and marked with "Z".
        const LocalDateTime wall{LocalDateTime::TimePoint(deadline->time_since_epoch())};
        co_await backend->write(kCooldownUntilKey, wall.toIso() + "Z");
    } else {
        co_await backend->remove(kCooldownUntilKey);
    }
}

QCoro::Task<std::optional<UtcTime>> SecureStorageService::getCooldownUntil() {
    auto backend = backend_;
    auto text = co_await backend->read(kCooldownUntilKey);
    if (!text || text->empty()) co_return std::nullopt;
    // The suffix decides how the clock reading is understood. 12:00 with "Z" is 12:00 UTC; without
    // it, on a machine two hours ahead of UTC, it is 10:00 UTC.
    if (text->back() == 'Z') {
        // Read as a wall time without zone, which then is the UTC one.
        auto wall = LocalDateTime::parseIso(std::string_view(*text).substr(0, text->size() - 1));
        if (!wall) co_return std::nullopt;
        co_return UtcTime(wall->time().time_since_epoch());
    }
    auto local = LocalDateTime::parseIso(*text);
    if (!local) co_return std::nullopt;
    co_return UtcTime(std::chrono::microseconds(local->toUnixMicros()));
}

QCoro::Task<bool> SecureStorageService::isBiometricEnabled() {
    auto backend = backend_;
    co_return co_await backend->read(kBiometricEnabledKey) == std::optional<std::string>("true");
}

QCoro::Task<> SecureStorageService::setBiometricEnabled(bool enabled) {
    auto backend = backend_;
    co_await backend->write(kBiometricEnabledKey, enabled ? "true" : "false");
}

QCoro::Task<bool> SecureStorageService::isWipeOnFailedAttempts() {
    auto backend = backend_;
    // An absent item compares unequal to "false", so wiping is on until it is switched off;
    // isBiometricEnabled has the opposite default.
    co_return co_await backend->read(kWipeOnFailedAttemptsKey) !=
        std::optional<std::string>("false");
}

QCoro::Task<> SecureStorageService::setWipeOnFailedAttempts(bool enabled) {
    auto backend = backend_;
    co_await backend->write(kWipeOnFailedAttemptsKey, enabled ? "true" : "false");
}

QCoro::Task<> SecureStorageService::eraseAll() {
    auto backend = backend_;
    co_await backend->eraseAll();
}

}  // namespace lirma
