#pragma once

#include "core/task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/node_client.h"
#include "data/models/proposal_model.h"
#include "state/async_value.h"
#include "state/future_notifier.h"
#include "state/provider_container.h"

namespace lirma {

class NodeManager;

// The proposals in voting, passed and rejected status, one per id, highest id first.
class ProposalsNotifier : public StateNotifier<AsyncValue<std::vector<ProposalItem>>> {
public:
    explicit ProposalsNotifier(std::shared_ptr<NodeManager> manager);
    // Passes through loading; never fails to its caller.
    QCoro::Task<> refresh();

private:
    std::shared_ptr<NodeManager> manager_;
};

// The ordering rule of the list: first of each id wins, then ids as numbers, highest first (an
// id that is not a number counts as 0).
std::vector<ProposalItem> mergeProposals(std::vector<ProposalItem> voting,
                                         std::vector<ProposalItem> passed,
                                         std::vector<ProposalItem> rejected);

extern const Provider<ProposalsNotifier> proposalsProvider;
// One proposal by id (nothing when there is no node or the node has none), with its tally;
// fetched again when the active node changes and after an accepted vote on it.
extern const ProviderFamily<FutureNotifier<std::optional<ProposalItem>>> proposalDetailProvider;

}  // namespace lirma
