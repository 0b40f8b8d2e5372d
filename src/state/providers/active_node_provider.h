#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "state/provider_container.h"

namespace lirma {

class NodeManager;

// The URL of the node manager's active node, published only when it changes (a choice in the
// settings, a failover, a scan that picks another node). Holders of chain data watch it so that
// they fetch again from the node now in use; a fetch that failed against a dead node is then
// retried against its successor.
class ActiveNodeNotifier : public StateNotifier<std::optional<std::string>> {
public:
    explicit ActiveNodeNotifier(std::shared_ptr<NodeManager> manager);
    ~ActiveNodeNotifier() override;

protected:
    void onDispose() override;

private:
    void follow();

    std::shared_ptr<NodeManager> manager_;
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

extern const Provider<ActiveNodeNotifier> activeNodeProvider;

}  // namespace lirma
