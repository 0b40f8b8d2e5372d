#pragma once

// The app's router in a window (ScreenHarness) over real stores in a temporary folder: the wallet
// and node boxes on a SQLite file, an in-memory secure store, scripted biometrics, and a node
// manager whose one node is a fake node on loopback (support/fake_node.h), all reached through
// the app's providers. Home balances come from that node through the app's own
// walletBalanceProvider; what the node does not answer by route comes from `chain()`
// (support/chain_script.h: balances, history searches, accounts, broadcasts). For screen tests
// and screenshots of screens that read shared state.
//
//   lirma::test::AppHarness app;
//   app.addWallet("1", "Main", "lirma1...");   // straight into the stores
//   app.setBalance("lirma1...", 1'500'000'000);  // what the node answers for it
//   app.setPin("246810");
//   app.start("/home");                         // loads the wallets and the node list
//
// `startApp` runs the real app instead (AppInitializer: main window, lifecycle lock, loading of
// the shared state); find/click/path then drive that window.

#include <chrono>
#include <memory>
#include <string>

#include "core/config/constants.h"
#include "data/services/biometric_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "state/provider_container.h"
#include "support/chain_script.h"
#include "support/fake_node.h"
#include "support/screen_harness.h"
#include "support/temp_dir.h"

namespace lirma {
class AppInitializer;
class BoxStore;
class WalletRepository;
class NodeManager;
class NodeRepository;
class InMemorySecureStoreBackend;
class SecureStorageService;
}  // namespace lirma

namespace lirma::test {

class ScriptedBiometrics : public BiometricService {
public:
    bool available = false;
    bool succeed = false;
    int prompts = 0;
    // How long a prompt takes to answer (the user looking at the sensor).
    std::chrono::milliseconds delay{0};
    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> authenticate(BiometricPromptOptions options) override;
};

class AppHarness : public ScreenHarness {
public:
    // The node's status path (proxy mode).
    static constexpr const char* kStatusPath = "/chain-rpc/status";

    AppHarness();
    ~AppHarness() override;

    // Stores a wallet record (and its phrase when given), before or after start.
    void addWallet(const std::string& id, const std::string& name, const std::string& address,
                   const std::string& phrase = "");
    void setPin(const std::string& pin);

    // The fake node: it answers a synced status of this chain (after `delay`) until told
    // otherwise; everything else is answered by `chain()`.
    FakeNode& node() { return node_; }
    ChainScript& chain() { return chain_; }
    NodeManager& nodeManager() { return *manager_; }
    static FakeResponse statusAnswer(bool catchingUp = false,
                                     const std::string& network = "lirma-mainnet");
    void setStatus(FakeResponse answer) { node_.on("GET", kStatusPath, std::move(answer)); }
    // The node's answers for an address's spendable and vesting balances.
    void setBalance(const std::string& address, const Amount& spendable, const Amount& vesting = 0);
    // Probes every node again and waits until the scan is over; false on a time-out.
    bool checkNodes();

    // Loads the wallet list and the node list, then builds the window as ScreenHarness does.
    void start(const std::string& path, int width = 480, int height = 820) override;
    // The real app at its first route, shown; the device check answers `compromised`.
    AppInitializer& startApp(const std::string& initialRoute, bool compromised = false);

    ProviderContainer& container() { return *container_; }
    SecureStorageService& storage() { return *storage_; }
    InMemorySecureStoreBackend& secrets() { return *secrets_; }
    ScriptedBiometrics& biometrics() { return *biometrics_; }

protected:
    Router* activeRouter() const override;
    QMainWindow* activeWindow() const override;

private:
    TempDir dir_;
    ChainScript chain_;  // outlives the node that answers from it
    FakeNode node_;
    std::shared_ptr<BoxStore> store_;
    std::shared_ptr<WalletRepository> wallets_;
    std::shared_ptr<NodeRepository> nodes_;
    std::shared_ptr<NodeManager> manager_;
    std::shared_ptr<InMemorySecureStoreBackend> secrets_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<ScriptedBiometrics> biometrics_;
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<AppInitializer> app_;
};

}  // namespace lirma::test
