#pragma once

// The app's router in a window (ScreenHarness) over real stores in a temporary folder: the wallet
// and node boxes on a SQLite file, an in-memory secure store, scripted biometrics, and a node
// manager whose one node serves the local chain model on loopback (support/simulated_chain.h),
// all reached through the app's providers. The chain answers every request as the real one
// does: balances, accounts and history from its state, broadcasts checked and applied. A test
// sets the state through `chain()` (accounts, proposals, validators, past history), injects
// faults with `chain().setFault`, or scripts single answers on `node()`, which take precedence
// over the chain. For screen tests and screenshots of screens that read shared state.
//
//   lirma::test::AppHarness app;
//   app.addWallet("1", "Main", "lirma1...");   // straight into the stores
//   app.setBalance("lirma1...", 1'500'000'000);  // the chain's state for it
//   app.setPin("246810");
//   app.start("/home");                         // loads the wallets and the node list
//
// `startApp` runs the real app instead (AppInitializer: main window, lifecycle lock, loading of
// the shared state); find/click/path then drive that window.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "data/services/biometric_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "state/provider_container.h"
#include "support/fake_node.h"
#include "support/screen_harness.h"
#include "support/simulated_chain.h"
#include "support/store_fixture.h"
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

    // Nodes served by another process (a benchmark keeps the chain's own memory out of the
    // wallet's figure); the harness's chain then stands idle.
    struct ExternalNodes {
        std::vector<std::string> hosts;
        std::uint16_t port = 0;
    };

    explicit AppHarness(std::optional<ExternalNodes> external = std::nullopt);
    ~AppHarness() override;

    // Stores a wallet record (and its phrase when given), before or after start.
    void addWallet(const std::string& id, const std::string& name, const std::string& address,
                   const std::string& phrase = "");
    void setPin(const std::string& pin);

    // The chain's one node; an answer scripted on it replaces the chain's for that path.
    FakeNode& node() { return chain_.node(0); }
    SimulatedChain& chain() { return chain_; }
    NodeManager& nodeManager() { return *manager_; }
    static FakeResponse statusAnswer(bool catchingUp = false,
                                     const std::string& network = "lirma-mainnet");
    void setStatus(FakeResponse answer) { node().on("GET", kStatusPath, std::move(answer)); }
    // The chain's spendable and vesting balances of an address (its account made if new); from
    // now on the node answers them from the chain, whatever was scripted for them before.
    void setBalance(const std::string& address, const Amount& spendable, const Amount& vesting = 0);
    // The path of an address's spendable balance (proxy mode), for a fault on it alone.
    static std::string spendablePath(const std::string& address);
    // Both balance answers of an address (spendable and vesting) pass through `fault`; the
    // chain answers them again after `clearBalanceFault`.
    void setBalanceFault(const std::string& address, SimulatedChain::Fault fault);
    void clearBalanceFault(const std::string& address);
    // Every history search passes through `fault`.
    void setSearchFault(SimulatedChain::Fault fault);
    void clearSearchFault();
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
    StoreFixture stores_;
    SimulatedChain chain_;
    std::shared_ptr<NodeManager> manager_;
    std::shared_ptr<InMemorySecureStoreBackend> secrets_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<ScriptedBiometrics> biometrics_;
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<AppInitializer> app_;
};

}  // namespace lirma::test
