#include "state/providers/node_provider.h"

#include "core/task.h"

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/network/node_manager.h"
#include "core/network/node_url.h"
#include "data/repositories/node_repository.h"
#include "state/first_frame_gate.h"

namespace lirma {

namespace {

// Each frame holds its object, so that the object outlives the coroutine it runs; a failure
// reaches startDetached, which logs it.
QCoro::Task<> storeNodes(std::shared_ptr<NodeRepository> repository, std::vector<NodeModel> nodes) {
    co_await repository->saveNodes(std::move(nodes));
}

QCoro::Task<> storeActiveUrl(std::shared_ptr<NodeRepository> repository, std::string url) {
    co_await repository->saveActiveUrl(std::move(url));
}

QCoro::Task<> fullScan(std::shared_ptr<NodeManager> manager) {
    co_await manager->performFullScan();
}

}  // namespace

NodesNotifier::NodesNotifier(std::shared_ptr<NodeManager> manager,
                             std::shared_ptr<NodeRepository> repository)
    : StateNotifier(NodeState{}),
      manager_(std::move(manager)),
      repository_(std::move(repository)) {}

// The list and the active node come fresh from the manager, while the scanning flag is the
// notifier's own.
void NodesNotifier::syncState() {
    if (!mounted()) return;
    setState(NodeState{manager_->nodes(), manager_->activeNode(), isScanning_});
}

// Call it before startFullScan: if the scan reported a settled list while starting, raising the
// flag afterwards would leave it set.
void NodesNotifier::setScanning() {
    isScanning_ = true;
    syncState();
}

void NodesNotifier::save() {
    startDetached(nullptr, storeNodes(repository_, state().nodes), lcState(), "node list save");
}

void NodesNotifier::startFullScan() {
    startDetached(nullptr, fullScan(manager_), lcState(), "node scan");
}

void NodesNotifier::onManagerChange() {
    // A full scan empties the list and refills it in steps; only its end is a list worth
    // storing (a crash mid-scan must leave the previous list on disk) and the end of scanning.
    bool settled = !manager_->isScanning();
    // With three nodes and one still checking, the new list is published, but neither the list nor
    // the active URL is stored yet.
    for (const auto& node : manager_->nodes()) {
        if (node.isChecking()) settled = false;  // a probe is still pending
    }
    if (settled) isScanning_ = false;
    syncState();
    if (!settled) return;
    save();
    saveActiveUrl();
}

// A switch changes which node is active and not the list, so only the URL is stored.
void NodesNotifier::onManagerSwitch() {
    syncState();
    saveActiveUrl();
}

void NodesNotifier::saveActiveUrl() {
    const auto active = manager_->activeNode();
    if (!active || savedActiveUrl_ == active->url()) return;
    savedActiveUrl_ = active->url();
    startDetached(nullptr, storeActiveUrl(repository_, active->url()), lcState(),
                  "active node save");
}

void NodesNotifier::load() {
    const std::vector<NodeModel> stored = repository_->loadNodes();
    manager_->init(stored);
    savedActiveUrl_ = repository_->loadActiveUrl();
    if (const auto url = savedActiveUrl_) {
        const auto nodes = manager_->nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].url() == *url) {
                manager_->setActive(static_cast<int>(i));
                break;
            }
        }
    }
    syncState();
    const AliveToken token = aliveToken();
    listening_ = std::make_unique<QObject>();
    QObject::connect(manager_.get(), &NodeManager::nodesUpdated, listening_.get(),
                     [this] { onManagerChange(); });
    QObject::connect(manager_.get(), &NodeManager::changed, listening_.get(),
                     [this] { onManagerSwitch(); });
    // The probes' answers come after the first frame anyway; started before it, their
    // connections and threads would hold it up.
    const bool haveStored = !stored.empty();
    FirstFrameGate::whenOpen(manager_.get(), [this, token, haveStored] {
        if (!token.alive()) return;
        if (haveStored) {
            startDetached(nullptr, checkActiveOrFallback(), lcState(), "active node check");
        } else {
            setScanning();
            startFullScan();
        }
    });
}

QCoro::Task<> NodesNotifier::checkActiveOrFallback() {
    const AliveToken alive = aliveToken();
    auto manager = manager_;  // the frame keeps the manager while its probe runs
    bool healthy = false;
    try {
        healthy = co_await manager->checkActiveNode();
    } catch (...) {
        // A probe that fails is an unhealthy node: the scan below looks for another.
    }
    if (healthy || !alive.alive()) co_return;
    setScanning();
    startFullScan();
}

void NodesNotifier::addNode(NodeModel node) {
    if (!isValidNodeUrl(node.url())) return;
    manager_->addNode(std::move(node));
    syncState();
    save();
}

void NodesNotifier::removeNode(int index) {
    manager_->removeNode(index);
    syncState();
    save();
}

void NodesNotifier::setActive(int index) {
    manager_->setActive(index);
    syncState();
    // Reads the active node back from the manager instead of trusting the index, so the stored URL
    // is that of the node really in use.
    saveActiveUrl();
}

void NodesNotifier::triggerHealthCheck() {
    setScanning();
    startFullScan();
}

void NodesNotifier::onDispose() {
    // The manager outlives the list state in tests; it must not call back into a dead holder.
    listening_.reset();
}

bool NodesNotifier::needsUnencryptedNote(const NodeModel& node) const {
    return isUnencryptedNodeUrl(node.url()) && !manager_->isBuiltIn(node.url());
}

const Provider<NodeRepository> nodeRepositoryProvider{
    "nodeRepositoryProvider", [](Ref&) -> std::shared_ptr<NodeRepository> {
        throw LirmaException("The node store has not been opened");
    }};

const Provider<NodeManager> nodeManagerProvider{
    "nodeManagerProvider", [](Ref&) { return std::make_shared<NodeManager>(); }};

const Provider<NodesNotifier> nodesProvider{"nodesProvider", [](Ref& ref) {
                                                return std::make_shared<NodesNotifier>(
                                                    ref.read(nodeManagerProvider),
                                                    ref.read(nodeRepositoryProvider));
                                            }};

}  // namespace lirma
