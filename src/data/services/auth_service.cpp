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
    Clocks clocks;

    int failedAttempts = 0;
    // The deadline as stored, and the same moment on the monotonic clock of this process.
    std::optional<UtcTime> cooldownUntil;
    std::optional<std::chrono::steady_clock::time_point> cooldownEnds;
    // One verification at a time: each reads, counts and writes the counter in turn.
    bool verifying = false;

    // Read at every verification: another instance of the service (or a process that was
    // killed) may have counted attempts since.
    QCoro::Task<> loadState() {
        failedAttempts = co_await storage->getFailedAttempts();
        auto stored = co_await storage->getCooldownUntil();
        if (stored != cooldownUntil) {
            cooldownUntil = stored;
            cooldownEnds.reset();
            if (stored) {
                // A deadline from another run counts down from now, never longer than one
                // cool-down: a wall clock set back must not lock the wallet for longer.
                auto left = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    *stored - clocks.utc());
                left = std::clamp<std::chrono::steady_clock::duration>(
                    left, std::chrono::steady_clock::duration::zero(), kCooldown);
                cooldownEnds = clocks.monotonic() + left;
            }
        }
    }

    // The counter goes first: a kill between the two writes leaves the deadline behind, which
    // then expires into the counter that is already reset.
    QCoro::Task<> saveState() {
        co_await storage->saveFailedAttempts(failedAttempts);
        co_await storage->saveCooldownUntil(cooldownUntil);
    }

    void startCooldown() {
        cooldownUntil =
            std::chrono::time_point_cast<std::chrono::microseconds>(clocks.utc() + kCooldown);
        cooldownEnds = clocks.monotonic() + kCooldown;
    }

    void clearCooldown() {
        cooldownUntil.reset();
        cooldownEnds.reset();
    }

    // An expired deadline restarts the count (in memory; the caller persists it).
    enum class Cooldown { None, Running, Expired };
    Cooldown cooldown() {
        if (!cooldownEnds) return Cooldown::None;
        if (clocks.monotonic() >= *cooldownEnds) {
            clearCooldown();
            failedAttempts = 0;
            return Cooldown::Expired;
        }
        return Cooldown::Running;
    }
};

// Every task below holds the state through its own shared pointer and never reads `this` after
// a wait.

AuthService::AuthService(std::shared_ptr<SecureStorageService> storage,
                         std::shared_ptr<BiometricService> biometrics, WipeAction onWipe,
                         Clocks clocks)
    : state_(std::make_shared<State>()) {
    if (!storage) throw LirmaException("No secure store");
    state_->storage = std::move(storage);
    state_->biometrics = biometrics ? std::move(biometrics) : makePlatformBiometricService();
    state_->onWipe = std::move(onWipe);
    if (!clocks.monotonic) clocks.monotonic = [] { return std::chrono::steady_clock::now(); };
    if (!clocks.utc) {
        clocks.utc = [] {
            return std::chrono::time_point_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now());
        };
    }
    state_->clocks = std::move(clocks);
}

std::string AuthService::generateSalt() {
    Bytes salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1) {
        throw LirmaException("The secure random generator failed");
    }
    return toBase64(salt);
}

std::string AuthService::hashPin(const std::string& saltBase64, std::string_view pin) {
    Bytes salt = fromBase64(saltBase64);
    SecretBytes derived(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), salt.data(),
                          static_cast<int>(salt.size()), kPbkdf2Iterations, EVP_sha256(),
                          kHashBytes, derived.data()) != 1) {
        throw LirmaException("PIN hashing failed");
    }
    return toBase64(derived);
}

QCoro::Task<bool> AuthService::isPinSet() {
    auto state = state_;
    co_return co_await state->storage->hasPin();
}

QCoro::Task<> AuthService::createPin(SecretText pin) {
    auto state = state_;
    PinRecord record;
    record.salt = generateSalt();
    record.hash = hashPin(record.salt, pin);
    pin.clear();
    // One item: a process killed here keeps either the old PIN or the new one, whole.
    co_await state->storage->savePin(std::move(record));
    state->failedAttempts = 0;
    state->clearCooldown();
    co_await state->saveState();
}

QCoro::Task<bool> AuthService::verifyPin(SecretText pin) {
    auto state = state_;
    struct Guard {
        bool& verifying;
        bool owns;
        ~Guard() {
            if (owns) verifying = false;
        }
    } guard{state->verifying, !state->verifying};
    // A second attempt while one is being checked would read the same counter: refused
    // uncounted (the PIN screen never sends one).
    if (!guard.owns) co_return false;
    state->verifying = true;

    co_await state->loadState();
    switch (state->cooldown()) {
        case State::Cooldown::Running:
            co_return false;
        case State::Cooldown::Expired:
            co_await state->saveState();
            break;
        case State::Cooldown::None:
            break;
    }

    auto stored = co_await state->storage->getPin();
    if (!stored) co_return false;
    struct WipeRecord {
        PinRecord& record;
        ~WipeRecord() {
            secureWipe(record.salt);
            secureWipe(record.hash);
        }
    } wipeRecord{*stored};

    // A salt that is not base64 cannot verify anything: treated like a missing one.
    try {
        (void)fromBase64(stored->salt);
    } catch (const LirmaException&) {
        co_return false;
    }

    // Counted before the hash is computed; a right PIN takes it back below.
    const int attempts = state->failedAttempts + 1;
    co_await state->storage->saveFailedAttempts(attempts);
    state->failedAttempts = attempts;

    std::string computed = hashPin(stored->salt, pin);
    pin.clear();
    const bool matches =
        computed.size() == stored->hash.size() &&
        CRYPTO_memcmp(computed.data(), stored->hash.data(), stored->hash.size()) == 0;
    secureWipe(computed);

    if (matches) {
        state->failedAttempts = 0;
        state->clearCooldown();
        co_await state->saveState();
        co_return true;
    }
    if (attempts < kMaxFailedAttempts) co_return false;

    if (co_await state->storage->isWipeOnFailedAttempts()) {
        // The wallet records go before the phrases: a process killed in between leaves phrases
        // without records, whose erase the next start finishes (no records and five failed
        // PINs), and never a record without its phrase.
        if (state->onWipe) co_await state->onWipe();
        co_await state->storage->eraseAll();
        state->failedAttempts = 0;
        state->clearCooldown();
        co_return false;
    }

    state->startCooldown();
    co_await state->saveState();
    co_return false;
}

QCoro::Task<bool> AuthService::changePin(SecretText oldPin, SecretText newPin) {
    // A copy of the handle keeps the state alive; the service itself may be gone by now.
    AuthService self(*this);
    bool verified = co_await self.verifyPin(std::move(oldPin));
    if (!verified) co_return false;
    co_await self.createPin(std::move(newPin));
    co_return true;
}

int AuthService::remainingCooldownSeconds() const {
    if (!state_->cooldownEnds) return 0;
    auto left = std::chrono::duration_cast<std::chrono::seconds>(*state_->cooldownEnds -
                                                                 state_->clocks.monotonic());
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
