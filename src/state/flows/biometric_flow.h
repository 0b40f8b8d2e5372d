#pragma once

// The biometric unlock, without the screens: whether the device can do it, the user's choice,
// the check itself, and switching it on only after a check has passed.

#include "core/task.h"

#include <memory>

namespace lirma {

class AuthService;
class SecureStorageService;

class BiometricFlow {
public:
    BiometricFlow(std::shared_ptr<AuthService> auth, std::shared_ptr<SecureStorageService> storage);

    // Never fails: a platform that cannot say is a no.
    QCoro::Task<bool> isAvailable();
    QCoro::Task<bool> isEnabled();
    // True only when the user chose biometrics and the check passed. An unreadable preference
    // or a broken prompt is a no, so that the PIN still guards what was asked for.
    QCoro::Task<bool> unlock();
    // Switching on first asks for a passing check (false, nothing stored, when it does not
    // pass); switching off needs none. A store that refuses the write throws.
    QCoro::Task<bool> setEnabled(bool on);
    // The yes to the offer made right after a new PIN: stored without a prompt, the offer
    // itself being the user's choice.
    QCoro::Task<> acceptOffer();

private:
    std::shared_ptr<AuthService> auth_;
    std::shared_ptr<SecureStorageService> storage_;
};

}  // namespace lirma
