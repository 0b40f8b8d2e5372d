#pragma once

// Every operation that touches the secure store or the biometric service returns a task; the
// counter and the remaining cool-down are plain reads of the in-memory state. PBKDF2 runs to
// completion on the calling thread (about 25 ms). Running tasks keep the shared state alive on
// their own, so an operation may safely outlive the service object.

#include "core/task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/secret.h"
#include "data/services/biometric_service.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

class AuthService {
public:
    static constexpr int kMaxFailedAttempts = 5;
    static constexpr std::chrono::seconds kCooldown{30};
    static constexpr int kPbkdf2Iterations = 100000;
    static constexpr int kSaltBytes = 32;
    static constexpr int kHashBytes = 32;
    static constexpr const char* kBiometricReason = "Authenticate to access your wallet";

    // The cool-down runs on the monotonic clock within a process (a change of the wall clock
    // neither ends nor stretches it) and is stored in UTC for the next process.
    struct Clocks {
        std::function<std::chrono::steady_clock::time_point()> monotonic;
        std::function<UtcTime()> utc;
    };
    // Runs after the secure store was erased by the fifth wrong PIN (the application empties the
    // box "wallets" there).
    using WipeAction = std::function<QCoro::Task<>()>;

    explicit AuthService(
        std::shared_ptr<SecureStorageService> storage,
        std::shared_ptr<BiometricService> biometrics = makePlatformBiometricService(),
        WipeAction onWipe = {}, Clocks clocks = {});

    QCoro::Task<bool> isPinSet();
    // A new salt and hash; resets the counter and the cool-down.
    QCoro::Task<> createPin(SecretText pin);
    // Counts wrong PINs; the fifth in a row erases everything (or, when the user turned erasing
    // off, starts a cool-down during which every attempt is refused uncounted). Every attempt is
    // counted on disk before its hash is computed and taken back only when it proves right, so
    // a process killed during an attempt cannot earn a free try: an attempt whose outcome was
    // never recorded stays counted, and the next wrong PIN at or beyond the fifth wipes.
    QCoro::Task<bool> verifyPin(SecretText pin);
    // False when the old PIN fails verification (that counts as a wrong PIN).
    QCoro::Task<bool> changePin(SecretText oldPin, SecretText newPin);

    // Whole seconds left, truncated; 0 without a deadline.
    int remainingCooldownSeconds() const;
    int failedAttempts() const;

    // Never fail: any failure of the platform service is a no.
    QCoro::Task<bool> isBiometricAvailable();
    QCoro::Task<bool> authenticateBiometric();

    // Base64 of PBKDF2-HMAC-SHA256(pin, base64-decoded salt, 100000 rounds, 32 bytes). Throws
    // LirmaException when the salt is not base64.
    static std::string hashPin(const std::string& saltBase64, std::string_view pin);
    // Base64 of 32 bytes from the system's secure random generator.
    static std::string generateSalt();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace lirma
