#include "data/services/secure_storage_service.h"

#include <charconv>

#include "core/errors.h"

namespace lirma {

// Each task copies the backend handle before waiting, so it never reads `this` afterwards.

SecureStorageService::SecureStorageService()
    : SecureStorageService(makePlatformSecureStoreBackend()) {}

SecureStorageService::SecureStorageService(std::shared_ptr<SecureStoreBackend> backend)
    : backend_(std::move(backend)) {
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
    if (digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) co_return 0;
    co_return value;
}

QCoro::Task<> SecureStorageService::saveCooldownUntil(std::optional<LocalDateTime> deadline) {
    auto backend = backend_;
    if (deadline) {
        co_await backend->write(kCooldownUntilKey, deadline->toIso());
    } else {
        co_await backend->remove(kCooldownUntilKey);
    }
}

QCoro::Task<std::optional<LocalDateTime>> SecureStorageService::getCooldownUntil() {
    auto backend = backend_;
    auto text = co_await backend->read(kCooldownUntilKey);
    if (!text) co_return std::nullopt;
    co_return LocalDateTime::parseIso(*text);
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
