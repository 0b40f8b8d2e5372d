#pragma once

// The platform's biometric check, behind an interface so that each platform (and the tests)
// supplies its own. Every question is asynchronous; failures may be thrown, and AuthService
// turns them into a plain "no".

#include "core/task.h"

#include <memory>
#include <string>

namespace lirma {

struct BiometricPromptOptions {
    std::string reason;
    bool biometricOnly = true;         // no fallback to the device password
    bool useErrorDialogs = true;       // the platform's own error dialogs are allowed
    bool stickyAuth = true;            // the prompt survives the app going to the background
    bool sensitiveTransaction = true;  // ask for an explicit confirmation where offered
};

class BiometricService {
public:
    virtual ~BiometricService() = default;

    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    // True when the user was recognised; false or a thrown failure otherwise.
    virtual QCoro::Task<bool> authenticate(BiometricPromptOptions options) = 0;
};

// This platform has no biometric hardware the wallet can use: every answer is no.
class UnavailableBiometricService : public BiometricService {
public:
    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> authenticate(BiometricPromptOptions options) override;
};

std::shared_ptr<BiometricService> makePlatformBiometricService();

}  // namespace lirma
