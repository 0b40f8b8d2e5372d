#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/node_client.h"
#include "core/transaction/msg_vote.h"
#include "data/models/proposal_model.h"
#include "state/async_value.h"
#include "state/future_notifier.h"
#include "state/provider_container.h"

namespace lirma {

class BroadcastService;
class NodeManager;
class SecureStorageService;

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

struct VoteState {
    bool isLoading = false;
    std::optional<std::string> error;
    std::optional<BroadcastResult> lastTxResult;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<std::string> error;
        std::optional<BroadcastResult> lastTxResult;
        bool clearError = false;
        bool clearTxResult = false;
    };
    // state.copyWith({.isLoading = true, .clearError = true})
    VoteState copyWith(const Changes& changes) const;
};

class VoteNotifier : public StateNotifier<VoteState> {
public:
    static constexpr const char* kAccountNotFound =
        "Account not found on chain. Make sure your account has received tokens before voting.";

    VoteNotifier(std::shared_ptr<BroadcastService> broadcast,
                 std::shared_ptr<SecureStorageService> storage);

    // Completes when the state holds the outcome; never fails.
    QCoro::Task<> vote(std::string voterAddress, VoteOption option, std::uint64_t proposalId,
                       std::string walletId);
    void clearResult();

private:
    std::shared_ptr<BroadcastService> broadcast_;
    std::shared_ptr<SecureStorageService> storage_;
};

extern const Provider<ProposalsNotifier> proposalsProvider;
// One proposal by id, fetched once (nothing when there is no node or the node has none).
extern const ProviderFamily<FutureNotifier<std::optional<ProposalItem>>> proposalDetailProvider;
extern const Provider<VoteNotifier> voteProvider;

}  // namespace lirma
