#pragma once

// The flows the screens run, one shared instance each per container.

#include "state/provider_container.h"

namespace lirma {

class BiometricFlow;
class CreateWalletFlow;
class ManageWalletFlow;
class PinFlow;

// Creating, checking and changing the PIN, over the auth service.
extern const Provider<PinFlow> pinFlowProvider;
// The biometric unlock and its preference.
extern const Provider<BiometricFlow> biometricFlowProvider;
// The last step of making a wallet: the first PIN, then the wallet.
extern const Provider<CreateWalletFlow> createWalletFlowProvider;
// Showing the phrase of, renaming and deleting a stored wallet.
extern const Provider<ManageWalletFlow> manageWalletFlowProvider;

}  // namespace lirma
