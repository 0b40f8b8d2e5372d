#pragma once

#include "core/task.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/node_model.h"
#include "state/provider_container.h"

namespace lirma {

class NodeManager;
class NodeRepository;

// What the screens see of the node list: a copy of the manager's list at the last
// synchronisation (best first), its active node then, and whether a scan is under way.
struct NodeState {
    std::vector<NodeModel> nodes;
    std::optional<NodeModel> activeNode;
    bool isScanning = false;
    bool operator==(const NodeState&) const = default;
};

// Exposes the node manager to the screens and keeps the stored list and active URL in step with
// it. No operation waits for the network: probes and scans report through the manager's
// `nodesUpdated` signal, and every switch of the active node the manager makes on its own (a
// failover after repeated errors) is published and stored as soon as it happens.
class NodesNotifier : public StateNotifier<NodeState> {
public:
    NodesNotifier(std::shared_ptr<NodeManager> manager, std::shared_ptr<NodeRepository> repository);

    // Start-up: fills the manager from the store (or the built-in nodes), restores the active
    // node and starts a probe of it, or a full scan when nothing was stored.
    void load();
    // Adds a node whose URL is a valid node URL (see isValidNodeUrl); anything else is ignored.
    void addNode(NodeModel node);
    void removeNode(int index);
    void setActive(int index);
    void triggerHealthCheck();
    // Whether the node list should warn that this node is reached without encryption: a plain
    // http node that is not one of the built-in nodes.
    bool needsUnencryptedNote(const NodeModel& node) const;

protected:
    void onDispose() override;

private:
    void syncState();
    void setScanning();
    void save();
    void onManagerChange();
    void onManagerSwitch();
    void saveActiveUrl();
    void startFullScan();
    QCoro::Task<> checkActiveOrFallback();

    std::shared_ptr<NodeManager> manager_;
    std::shared_ptr<NodeRepository> repository_;
    bool isScanning_ = false;
    std::optional<std::string> savedActiveUrl_;
    // The context of the connections to the manager's signals; gone once disposed.
    std::unique_ptr<QObject> listening_;
};

// Start-up replaces this with the repository whose box it opened; the default only fails.
extern const Provider<NodeRepository> nodeRepositoryProvider;
extern const Provider<NodeManager> nodeManagerProvider;
extern const Provider<NodesNotifier> nodesProvider;

}  // namespace lirma
