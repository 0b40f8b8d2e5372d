/*
 * Assembles the wallet app around a simulated chain, an in-memory secret store and scripted
 * biometrics, then lets a test change what they answer. The constructor creates the shared
 * services first and hands those same instances to the provider container, so a change made
 * through the harness reaches the screens. Wallets, PIN and chain state can be prepared before
 * `start` or `startApp` opens a window. The destructor takes the screens down before the container
 * they listen to.
 */
#include "support/app_harness.h"

#include <qcoro/qcorotimer.h>

#include "app/app_initializer.h"
#include "app/lirma_wallet_app.h"
#include "core/network/node_manager.h"
#include "data/models/wallet_model.h"
#include "data/repositories/box_store.h"
#include "data/repositories/node_repository.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/auth_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "state/providers/auth_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/await_task.h"

namespace lirma::test {

QCoro::Task<bool> ScriptedBiometrics::canCheckBiometrics() { co_return available; }
QCoro::Task<bool> ScriptedBiometrics::isDeviceSupported() { co_return available; }
QCoro::Task<bool> ScriptedBiometrics::authenticate(BiometricPromptOptions) {
    // Counted before the delay, so a test can see that a prompt is open while it is still
    // unanswered. `succeed` is read after the delay and may be changed in between.
    ++prompts;
    if (delay.count() > 0) co_await QCoro::sleepFor(delay);
    co_return succeed;
}

AppHarness::AppHarness(std::optional<ExternalNodes> external) {
    // A local copy that lives to the end of the constructor, which keeps the reference to its
    // first host valid. The host list must not be empty.
    const ExternalNodes nodes = external ? *external : ExternalNodes{chain_.hosts(), chain_.port()};
    // One stored node, so that loading the node list probes it instead of scanning.
    const std::string& first = nodes.hosts.front();
    const std::string url = "http://" + first + ":" + std::to_string(nodes.port);
    awaitTask(stores_.nodes->saveNodes({NodeModel(url, first, true)}));
    manager_ = std::make_shared<NodeManager>(nodes.hosts, nodes.port);
    secrets_ = std::make_shared<InMemorySecureStoreBackend>();
    storage_ = std::make_shared<SecureStorageService>(secrets_);
    biometrics_ = std::make_shared<ScriptedBiometrics>();
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        walletRepositoryProvider.overrideWithValue(stores_.wallets),
        nodeRepositoryProvider.overrideWithValue(stores_.nodes),
        nodeManagerProvider.overrideWithValue(manager_),
        secureStorageProvider.overrideWithValue(storage_),
        biometricServiceProvider.overrideWithValue(
            std::static_pointer_cast<BiometricService>(biometrics_)),
    });
    // Only a raw pointer is passed on; the harness keeps ownership, so the container must outlive
    // every screen built from `env_`.
    env_.container = container_.get();
}

// The explicit order matters because `router_` and `window_` belong to the base class: left to the
// language, they would be destroyed after this class's members, and so after the container.
AppHarness::~AppHarness() {
    // Screens hold subscriptions into the container: they go first.
    app_.reset();
    router_.reset();
    window_.reset();
    // Holders first, so that none is left listening to the manager.
    container_.reset();
}

FakeResponse AppHarness::statusAnswer(bool catchingUp, const std::string& network) {
    return FakeResponse::json(
        {{"result",
          {{"node_info", {{"network", network}}}, {"sync_info", {{"catching_up", catchingUp}}}}}});
}

// Both amounts are replaced. Leaving out `vesting` sets it to 0, even if an earlier call had set
// another amount.
void AppHarness::setBalance(const std::string& address, const Amount& spendable,
                            const Amount& vesting) {
    SimAccount& account = chain_.accountOf(address);
    account.balance = spendable;
    account.vesting = vesting;
    // Lifts a fault set earlier on either path, so setBalanceFault has to come after this call.
    clearBalanceFault(address);
}

namespace {
const std::string kSearchPath = "/chain-api/cosmos/tx/v1beta1/txs";
// Setting and clearing a fault share this list, so neither can miss a path that the other touches.
std::vector<std::string> balancePaths(const std::string& address) {
    return {AppHarness::spendablePath(address),
            "/chain-api/brevicore/inference/streamvesting/total_vesting/" + address};
}
}  // namespace

std::string AppHarness::spendablePath(const std::string& address) {
    return "/chain-api/cosmos/bank/v1beta1/spendable_balances/" + address;
}

void AppHarness::setBalanceFault(const std::string& address, SimulatedChain::Fault fault) {
    // The fault is copied for each path, so it must not be moved inside the loop.
    for (const std::string& path : balancePaths(address)) chain_.setFault("GET", path, fault);
}

void AppHarness::clearBalanceFault(const std::string& address) {
    for (const std::string& path : balancePaths(address)) chain_.clearFault("GET", path);
}

void AppHarness::setSearchFault(SimulatedChain::Fault fault) {
    chain_.setFault("GET", kSearchPath, std::move(fault));
}

void AppHarness::clearSearchFault() { chain_.clearFault("GET", kSearchPath); }

bool AppHarness::checkNodes() {
    // A scan asked for while one runs is dropped: let a running one end first.
    if (!waitUntil([&] { return !manager_->isScanning(); })) return false;
    auto nodes = container_->read(nodesProvider);
    nodes->triggerHealthCheck();
    // The manager and the provider's state each carry a scanning flag; waiting for both keeps a
    // test from going on while either is still busy.
    return waitUntil([&] { return !manager_->isScanning() && !nodes->state().isScanning; });
}

void AppHarness::addWallet(const std::string& id, const std::string& name,
                           const std::string& address, const std::string& phrase) {
    awaitTask(stores_.wallets->createWallet(WalletModel(id, name, address)));
    if (!phrase.empty()) awaitTask(storage_->saveMnemonic(id, phrase));
    // Reading the provider would create it, so it is reloaded only if it already exists. Before
    // that there is nothing to refresh, as `start` loads the list itself.
    if (container_->exists(walletsProvider)) container_->read(walletsProvider)->load();
}

// Goes through the service that the app's providers share, so the PIN is stored in the form its
// verifyPin expects.
void AppHarness::setPin(const std::string& pin) {
    awaitTask(container_->read(authServiceProvider)->createPin(pin));
}

void AppHarness::start(const std::string& path, int width, int height) {
    container_->read(walletsProvider)->load();
    container_->read(nodesProvider)->load();
    // Read only to bring the tracker into being; the result is not needed.
    container_->read(pendingTxTrackerProvider);
    ScreenHarness::start(path, width, height);
}

// The check captures `compromised` by value because the closure is handed to an object that
// outlives this call. The returned reference is valid until `app_` is replaced or the harness is
// destroyed.
AppInitializer& AppHarness::startApp(const std::string& initialRoute, bool compromised) {
    app_ = std::make_unique<AppInitializer>(
        initialRoute, env_, [compromised]() -> QCoro::Task<bool> { co_return compromised; });
    app_->show();
    test::waitFor();
    return *app_;
}

// Once `startApp` has run, the app's own router is used, even if `start` had opened a window
// before.
Router* AppHarness::activeRouter() const {
    return app_ ? app_->window()->router() : ScreenHarness::activeRouter();
}

QMainWindow* AppHarness::activeWindow() const {
    return app_ ? app_->window() : ScreenHarness::activeWindow();
}

}  // namespace lirma::test
