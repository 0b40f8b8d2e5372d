/*
 * Builds the authentication service from the secure store, the biometric check and a callback that
 * empties the wallet repository.
 */
#include "state/providers/auth_provider.h"

#include "data/repositories/wallet_repository.h"
#include "data/services/auth_service.h"
#include "data/services/biometric_service.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {
// The repository is fetched when the wipe happens, not when the service is built.
QCoro::Task<> clearWalletBox(ProviderContainer* container) {
    // The local pointer holds the repository until the asynchronous clearing has finished.
    auto repository = container->read(walletRepositoryProvider);
    co_await repository->clearAll();
}
}  // namespace

const Provider<BiometricService> biometricServiceProvider{
    "biometricServiceProvider", [](Ref&) { return makePlatformBiometricService(); }};

const Provider<AuthService> authServiceProvider{
    "authServiceProvider", [](Ref& ref) {
        // The callback outlives this Ref, so it captures the container itself. That is a plain
        // pointer: the container must still exist whenever the service runs the callback. The
        // pointer is passed by value into the coroutine, which therefore does not depend on the
        // lambda's captures.
        ProviderContainer* container = &ref.container();
        return std::make_shared<AuthService>(ref.read(secureStorageProvider),
                                             ref.read(biometricServiceProvider),
                                             [container] { return clearWalletBox(container); });
    }};

}  // namespace lirma
