#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/tx_history_model.h"
#include "state/async_value.h"
#include "state/provider_container.h"

namespace lirma {

class NodeManager;

// The merged history of one address, rebuilt from the active node's seven searches. Refreshes
// once when created; invalidate its provider member to refresh again.
class TxHistoryNotifier : public StateNotifier<AsyncValue<std::vector<TxHistoryItem>>> {
public:
    using History = std::vector<TxHistoryItem>;

    TxHistoryNotifier(std::shared_ptr<NodeManager> manager, std::string address);

    QCoro::Task<> refresh();
    const std::string& address() const { return address_; }

private:
    std::shared_ptr<NodeManager> manager_;
    std::string address_;
};

// One holder per address.
extern const ProviderFamily<TxHistoryNotifier> txHistoryProvider;

}  // namespace lirma
