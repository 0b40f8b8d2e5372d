/*
 * Stands in where no biometric check exists: the three questions complete at once with false, show
 * no prompt, and ignore the options passed in.
 */
#include "data/services/biometric_service.h"

namespace lirma {

QCoro::Task<bool> UnavailableBiometricService::canCheckBiometrics() { co_return false; }

QCoro::Task<bool> UnavailableBiometricService::isDeviceSupported() { co_return false; }

QCoro::Task<bool> UnavailableBiometricService::authenticate(BiometricPromptOptions) {
    co_return false;
}

std::shared_ptr<BiometricService> makePlatformBiometricService() {
    return std::make_shared<UnavailableBiometricService>();
}

}  // namespace lirma
