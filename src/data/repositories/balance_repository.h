#pragma once

#include "core/task.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/models/balance_model.h"

namespace lirma {

class NodeManager;

// Fetches balances from the active node and remembers the last good one per address for the
// life of the application. A failed fetch is reported to the node manager (three in a row make
// it switch nodes) and answered with the last good balance, or zero.
class BalanceRepository {
public:
    explicit BalanceRepository(std::shared_ptr<NodeManager> nodeManager);

    // Never fails.
    QCoro::Task<BalanceModel> getBalance(std::string address);
    std::optional<BalanceModel> lastGood(const std::string& address) const;

private:
    struct Shared {
        std::shared_ptr<NodeManager> nodeManager;
        std::map<std::string, BalanceModel> lastGood;
    };
    // Running fetches keep this alive, so the repository may go while one is under way.
    std::shared_ptr<Shared> shared_;
};

}  // namespace lirma
