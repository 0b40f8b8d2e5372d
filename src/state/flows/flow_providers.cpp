/*
 * Defines how a container builds each flow from shared services and from the wallet list's holder.
 * Dependencies are taken with `ref.read`, which records no dependency, so a flow keeps the
 * instances it was built with until its own provider is invalidated.
 */
#include "state/flows/flow_providers.h"

#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"
#include "state/flows/biometric_flow.h"
#include "state/flows/create_wallet_flow.h"
#include "state/flows/manage_wallet_flow.h"
#include "state/flows/pin_flow.h"
#include "state/providers/auth_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

// The factory runs at the first read, not at definition, so the providers it names may be globals
// of other source files.
const Provider<PinFlow> pinFlowProvider{"pinFlowProvider", [](Ref& ref) {
                                            return std::make_shared<PinFlow>(
                                                ref.read(authServiceProvider),
                                                ref.read(secureStorageProvider),
                                                ref.read(walletsProvider));
                                        }};

const Provider<BiometricFlow> biometricFlowProvider{"biometricFlowProvider", [](Ref& ref) {
                                                        return std::make_shared<BiometricFlow>(
                                                            ref.read(authServiceProvider),
                                                            ref.read(secureStorageProvider));
                                                    }};

// Takes the shared PinFlow, building it if need be. The PIN flow must not read this provider in
// turn: the container throws on a cycle.
const Provider<CreateWalletFlow> createWalletFlowProvider{
    "createWalletFlowProvider", [](Ref& ref) {
        return std::make_shared<CreateWalletFlow>(ref.read(pinFlowProvider),
                                                  ref.read(walletsProvider));
    }};

const Provider<ManageWalletFlow> manageWalletFlowProvider{
    "manageWalletFlowProvider",
    [](Ref& ref) { return std::make_shared<ManageWalletFlow>(ref.read(walletsProvider)); }};

}  // namespace lirma
