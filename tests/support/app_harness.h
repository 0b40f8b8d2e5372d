#pragma once

// The app's router in a window (ScreenHarness) over real stores in a temporary folder: the wallet
// box on a SQLite file, an in-memory secure store and scripted biometrics, all reached through
// the app's providers. For screen tests and screenshots of screens that read shared state.
//
//   lirma::test::AppHarness app;
//   app.addWallet("1", "Main", "lirma1...");   // straight into the stores
//   app.setPin("246810");
//   app.start("/auth/pin");

#include <memory>
#include <string>

#include "data/services/biometric_service.h"
#include "state/provider_container.h"
#include "support/screen_harness.h"
#include "support/temp_dir.h"

namespace lirma {
class BoxStore;
class WalletRepository;
class InMemorySecureStoreBackend;
class SecureStorageService;
}  // namespace lirma

namespace lirma::test {

class ScriptedBiometrics : public BiometricService {
public:
    bool available = false;
    bool succeed = false;
    int prompts = 0;
    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> authenticate(BiometricPromptOptions options) override;
};

class AppHarness : public ScreenHarness {
public:
    AppHarness();
    ~AppHarness() override;

    // Stores a wallet record (and its phrase when given), before or after start.
    void addWallet(const std::string& id, const std::string& name, const std::string& address,
                   const std::string& phrase = "");
    void setPin(const std::string& pin);

    // Loads the wallet list, then builds the window as ScreenHarness does.
    void start(const std::string& path, int width = 480, int height = 820) override;

    ProviderContainer& container() { return *container_; }
    SecureStorageService& storage() { return *storage_; }
    InMemorySecureStoreBackend& secrets() { return *secrets_; }
    ScriptedBiometrics& biometrics() { return *biometrics_; }

private:
    TempDir dir_;
    std::shared_ptr<BoxStore> store_;
    std::shared_ptr<WalletRepository> wallets_;
    std::shared_ptr<InMemorySecureStoreBackend> secrets_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<ScriptedBiometrics> biometrics_;
    std::unique_ptr<ProviderContainer> container_;
};

}  // namespace lirma::test
