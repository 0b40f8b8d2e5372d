#include "data/services/auth_service.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

#include "core/bytes.h"
#include "core/errors.h"

namespace lirma {

struct AuthService::State {
    std::shared_ptr<SecureStorageService> storage;
    std::shared_ptr<BiometricService> biometrics;
    WipeAction onWipe;
    Clock clock;

    int failedAttempts = 0;
    std::optional<LocalDateTime> cooldownUntil;
    bool stateLoaded = false;

    QCoro::Task<> loadState() {
        if (stateLoaded) co_return;
        failedAttempts = co_await storage->getFailedAttempts();
        cooldownUntil = co_await storage->getCooldownUntil();
        stateLoaded = true;
    }

    QCoro::Task<> saveState() {
        co_await storage->saveFailedAttempts(failedAttempts);
        co_await storage->saveCooldownUntil(cooldownUntil);
    }

    // An expired deadline restarts the count (in memory; the next save persists it).
    bool isInCooldown() {
        if (!cooldownUntil) return false;
        if (clock() > *cooldownUntil) {
            cooldownUntil.reset();
            failedAttempts = 0;
            return false;
        }
        return true;
    }
};

// Every task below holds the state through its own shared pointer and never reads `this` after
// a wait.

AuthService::AuthService(std::shared_ptr<SecureStorageService> storage,
                         std::shared_ptr<BiometricService> biometrics, WipeAction onWipe,
                         Clock clock)
    : state_(std::make_shared<State>()) {
    if (!storage) throw LirmaException("No secure store");
    state_->storage = std::move(storage);
    state_->biometrics = biometrics ? std::move(biometrics) : makePlatformBiometricService();
    state_->onWipe = std::move(onWipe);
    state_->clock = clock ? std::move(clock) : Clock(&LocalDateTime::now);
}

std::string AuthService::generateSalt() {
    Bytes salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1) {
        throw LirmaException("The secure random generator failed");
    }
    WipeOnExit wipe(salt);
    return toBase64(salt);
}

std::string AuthService::hashPin(const std::string& saltBase64, const std::string& pin) {
    Bytes salt = fromBase64(saltBase64);
    Bytes derived(kHashBytes);
    WipeOnExit wipeDerived(derived);
    if (PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), salt.data(),
                          static_cast<int>(salt.size()), kPbkdf2Iterations, EVP_sha256(),
                          kHashBytes, derived.data()) != 1) {
        throw LirmaException("PIN hashing failed");
    }
    return toBase64(derived);
}

QCoro::Task<bool> AuthService::isPinSet() {
    auto state = state_;
    co_return (co_await state->storage->getPinHash()).has_value();
}

QCoro::Task<> AuthService::createPin(std::string pin) {
    auto state = state_;
    std::string salt = generateSalt();
    std::string hash = hashPin(salt, pin);
    secureWipe(pin);
    co_await state->storage->saveSalt(salt);
    co_await state->storage->savePinHash(hash);
    secureWipe(salt);
    secureWipe(hash);
    state->failedAttempts = 0;
    state->cooldownUntil.reset();
    co_await state->saveState();
}

QCoro::Task<bool> AuthService::verifyPin(std::string pin) {
    auto state = state_;
    struct WipePin {
        std::string& pin;
        ~WipePin() { secureWipe(pin); }
    } wipePin{pin};

    co_await state->loadState();
    if (state->isInCooldown()) co_return false;

    auto salt = co_await state->storage->getSalt();
    auto stored = co_await state->storage->getPinHash();
    if (!salt || !stored) co_return false;
    std::optional<std::string> computed;
    try {
        computed = hashPin(*salt, pin);
    } catch (const LirmaException&) {
        // A salt that is not base64 cannot verify anything: treated like a missing one.
    }
    secureWipe(*salt);
    if (!computed) co_return false;
    bool matches = computed->size() == stored->size() &&
                   CRYPTO_memcmp(computed->data(), stored->data(), stored->size()) == 0;
    secureWipe(*computed);
    secureWipe(*stored);

    if (matches) {
        state->failedAttempts = 0;
        state->cooldownUntil.reset();
        co_await state->saveState();
        co_return true;
    }

    state->failedAttempts += 1;
    if (state->failedAttempts < kMaxFailedAttempts) {
        co_await state->saveState();
        co_return false;
    }

    if (co_await state->storage->isWipeOnFailedAttempts()) {
        co_await state->storage->eraseAll();
        state->failedAttempts = 0;
        state->cooldownUntil.reset();
        state->stateLoaded = false;
        if (state->onWipe) co_await state->onWipe();
        co_return false;
    }

    state->cooldownUntil = state->clock() + kCooldown;
    co_await state->saveState();
    co_return false;
}

QCoro::Task<bool> AuthService::changePin(std::string oldPin, std::string newPin) {
    // A copy of the handle keeps the state alive; the service itself may be gone by now.
    AuthService self(*this);
    bool verified = co_await self.verifyPin(std::move(oldPin));
    if (!verified) {
        secureWipe(newPin);
        co_return false;
    }
    co_await self.createPin(std::move(newPin));
    co_return true;
}

int AuthService::remainingCooldownSeconds() const {
    if (!state_->cooldownUntil) return 0;
    auto left =
        std::chrono::duration_cast<std::chrono::seconds>(*state_->cooldownUntil - state_->clock());
    return std::max<int>(0, static_cast<int>(left.count()));
}

int AuthService::failedAttempts() const { return state_->failedAttempts; }

QCoro::Task<bool> AuthService::isBiometricAvailable() {
    auto state = state_;
    try {
        bool canCheck = co_await state->biometrics->canCheckBiometrics();
        bool supported = co_await state->biometrics->isDeviceSupported();
        co_return canCheck&& supported;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> AuthService::authenticateBiometric() {
    auto state = state_;
    try {
        BiometricPromptOptions options;
        options.reason = kBiometricReason;
        co_return co_await state->biometrics->authenticate(std::move(options));
    } catch (...) {
        co_return false;
    }
}

}  // namespace lirma
