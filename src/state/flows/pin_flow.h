#pragma once

// What the PIN screens do with a PIN, without the screens: create it, check it (with the count
// of wrong PINs, the cool-down and the erase after the last allowed attempt), change it, and the
// preference that decides between erasing and a cool-down. Every PIN is taken as a SecretText,
// so the caller's copy is wiped as it is handed over.

#include "core/task.h"

#include <memory>

#include "core/secret.h"

namespace lirma {

class AuthService;
class SecureStorageService;
class WalletsNotifier;

// The answer to a typed PIN.
struct PinCheck {
    bool accepted = false;
    // The refused PIN was the last allowed one and everything was erased: the wallet list has
    // been read again (it is empty) and the PIN is no longer set.
    bool erased = false;
    // Whole seconds during which every attempt is refused uncounted; 0 without a cool-down.
    int cooldownSeconds = 0;
    // Wrong PINs still allowed before the erase or the cool-down.
    int attemptsLeft = 0;
};

class PinFlow {
public:
    PinFlow(std::shared_ptr<AuthService> auth, std::shared_ptr<SecureStorageService> storage,
            std::shared_ptr<WalletsNotifier> wallets);

    QCoro::Task<bool> isPinSet();
    QCoro::Task<> createPin(SecretText pin);
    // A store that cannot be read throws: that is not a wrong PIN.
    QCoro::Task<PinCheck> verifyPin(SecretText pin);
    // False when `current` is refused (which counts as a wrong PIN).
    QCoro::Task<bool> changePin(SecretText current, SecretText next);

    // Whether the last allowed wrong PIN erases everything (else it starts a cool-down).
    QCoro::Task<bool> erasesOnFailedAttempts();
    QCoro::Task<> setErasesOnFailedAttempts(bool on);

private:
    QCoro::Task<PinCheck> refusal();

    std::shared_ptr<AuthService> auth_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<WalletsNotifier> wallets_;
};

}  // namespace lirma
