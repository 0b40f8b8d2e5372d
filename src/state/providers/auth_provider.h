#pragma once

#include "state/provider_container.h"

namespace lirma {

class AuthService;
class BiometricService;

// The platform's biometric check; tests and other platforms override it.
extern const Provider<BiometricService> biometricServiceProvider;
// The one AuthService: PIN checks and biometrics. When five wrong PINs erase the secure store,
// it also empties the wallet box.
extern const Provider<AuthService> authServiceProvider;

}  // namespace lirma
