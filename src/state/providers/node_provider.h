#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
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
// it. No operation waits for the network: probes and scans report through the manager's change
// callback.
class NodesNotifier : public StateNotifier<NodeState> {
public:
    NodesNotifier(std::shared_ptr<NodeManager> manager, std::shared_ptr<NodeRepository> repository);

    // Start-up: fills the manager from the store (or the built-in nodes), restores the active
    // node and starts a probe of it, or a full scan when nothing was stored.
    void load();
    void addNode(NodeModel node);
    void removeNode(int index);
    void setActive(int index);
    void triggerHealthCheck();

protected:
    void onDispose() override;

private:
    void syncState();
    void setScanning();
    void save();
    void onManagerChange();
    void startFullScan();
    static QCoro::Task<> checkActiveOrFallback(NodesNotifier* self);

    std::shared_ptr<NodeManager> manager_;
    std::shared_ptr<NodeRepository> repository_;
    bool isScanning_ = false;
};

// Start-up replaces this with the repository whose box it opened; the default only fails.
extern const Provider<NodeRepository> nodeRepositoryProvider;
extern const Provider<NodeManager> nodeManagerProvider;
extern const Provider<NodesNotifier> nodesProvider;

}  // namespace lirma
