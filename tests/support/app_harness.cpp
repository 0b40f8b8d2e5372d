#include "support/app_harness.h"

#include "data/models/wallet_model.h"
#include "data/repositories/box_store.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "state/providers/auth_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/run_task.h"

namespace lirma::test {

QCoro::Task<bool> ScriptedBiometrics::canCheckBiometrics() { co_return available; }
QCoro::Task<bool> ScriptedBiometrics::isDeviceSupported() { co_return available; }
QCoro::Task<bool> ScriptedBiometrics::authenticate(BiometricPromptOptions) {
    ++prompts;
    co_return succeed;
}

AppHarness::AppHarness() {
    store_ = BoxStore::open(dir_.path());
    wallets_ = std::make_shared<WalletRepository>(store_);
    runTask(wallets_->init());
    secrets_ = std::make_shared<InMemorySecureStoreBackend>();
    storage_ = std::make_shared<SecureStorageService>(secrets_);
    biometrics_ = std::make_shared<ScriptedBiometrics>();
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        walletRepositoryProvider.overrideWithValue(wallets_),
        secureStorageProvider.overrideWithValue(storage_),
        biometricServiceProvider.overrideWithValue(
            std::static_pointer_cast<BiometricService>(biometrics_)),
    });
    env_.container = container_.get();
}

AppHarness::~AppHarness() {
    // Screens hold subscriptions into the container: they go first.
    router_.reset();
    window_.reset();
}

void AppHarness::addWallet(const std::string& id, const std::string& name,
                           const std::string& address, const std::string& phrase) {
    runTask(wallets_->createWallet(WalletModel(id, name, address)));
    if (!phrase.empty()) runTask(storage_->saveMnemonic(id, phrase));
    if (container_->exists(walletsProvider)) container_->read(walletsProvider)->load();
}

void AppHarness::setPin(const std::string& pin) {
    runTask(container_->read(authServiceProvider)->createPin(pin));
}

void AppHarness::start(const std::string& path, int width, int height) {
    container_->read(walletsProvider)->load();
    ScreenHarness::start(path, width, height);
}

}  // namespace lirma::test
