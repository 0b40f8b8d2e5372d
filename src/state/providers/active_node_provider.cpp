/*
 * Mirrors the node manager's active URL into provider state. Both manager signals lead to one
 * method, which reads the URL again and publishes it only if it differs from the state. Disposal
 * destroys the context object that both connections hang on, so later signals no longer reach the
 * holder.
 */
#include "state/providers/active_node_provider.h"

#include "core/network/node_manager.h"
#include "state/providers/node_provider.h"

namespace lirma {

namespace {
// Empty when the manager has no client, even if it still names an active node.
std::optional<std::string> activeUrl(const NodeManager& manager) {
    if (!manager.client()) return std::nullopt;
    if (auto node = manager.activeNode()) return node->url();
    return std::nullopt;
}
}  // namespace

ActiveNodeNotifier::ActiveNodeNotifier(std::shared_ptr<NodeManager> manager)
    : StateNotifier(activeUrl(*manager)), manager_(std::move(manager)) {
    QObject::connect(manager_.get(), &NodeManager::changed, context_.get(), [this] { follow(); });
    QObject::connect(manager_.get(), &NodeManager::nodesUpdated, context_.get(),
                     [this] { follow(); });
}

ActiveNodeNotifier::~ActiveNodeNotifier() = default;

void ActiveNodeNotifier::onDispose() { context_.reset(); }

void ActiveNodeNotifier::follow() {
    std::optional<std::string> url = activeUrl(*manager_);
    if (url != state()) setState(std::move(url));
}

const Provider<ActiveNodeNotifier> activeNodeProvider{
    "activeNodeProvider",
    [](Ref& ref) { return std::make_shared<ActiveNodeNotifier>(ref.read(nodeManagerProvider)); }};

}  // namespace lirma
