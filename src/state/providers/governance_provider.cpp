#include "state/providers/governance_provider.h"

#include <algorithm>
#include <unordered_set>

#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "data/models/json_read.h"
#include "state/providers/action_support.h"
#include "state/providers/chain_queries.h"
#include "state/providers/node_provider.h"
#include "state/providers/send_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

ProposalsNotifier::ProposalsNotifier(std::shared_ptr<NodeManager> manager)
    : StateNotifier(AsyncValue<std::vector<ProposalItem>>::loading()), manager_(std::move(manager)) {
    refresh();
}

std::vector<ProposalItem> mergeProposals(std::vector<ProposalItem> voting,
                                         std::vector<ProposalItem> passed,
                                         std::vector<ProposalItem> rejected) {
    std::vector<ProposalItem> merged;
    std::unordered_set<std::string> seen;
    for (auto* list : {&voting, &passed, &rejected}) {
        for (auto& item : *list) {
            if (seen.insert(item.id).second) merged.push_back(std::move(item));
        }
    }
    auto number = [](const ProposalItem& p) {
        return jsonread::parseAmount(p.id).value_or(0);
    };
    std::vector<std::pair<Amount, std::size_t>> keys;
    keys.reserve(merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) keys.emplace_back(number(merged[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ProposalItem> sorted;
    sorted.reserve(merged.size());
    for (const auto& [n, i] : keys) sorted.push_back(std::move(merged[i]));
    return sorted;
}

QCoro::Task<> ProposalsNotifier::refresh() {
    using List = std::vector<ProposalItem>;
    const auto token = aliveToken();
    auto client = manager_->client();
    if (!client) {
        setState(AsyncValue<List>::data({}));
        co_return;
    }
    setState(AsyncValue<List>::loading());
    AsyncValue<List> next = AsyncValue<List>::loading();
    try {
        auto voting = chain::proposals(client, 2);
        auto passed = chain::proposals(client, 3);
        auto rejected = chain::proposals(client, 4);
        List v = co_await std::move(voting);
        List p = co_await std::move(passed);
        List r = co_await std::move(rejected);
        next = AsyncValue<List>::data(mergeProposals(std::move(v), std::move(p), std::move(r)));
    } catch (...) {
        next = AsyncValue<List>::currentError();
    }
    if (token.alive()) setState(std::move(next));
}

VoteState VoteState::copyWith(const Changes& c) const {
    VoteState next = *this;
    if (c.isLoading) next.isLoading = *c.isLoading;
    applyChange(next.error, c.error, c.clearError);
    applyChange(next.lastTxResult, c.lastTxResult, c.clearTxResult);
    return next;
}

VoteNotifier::VoteNotifier(std::shared_ptr<BroadcastService> broadcast,
                           std::shared_ptr<SecureStorageService> storage)
    : StateNotifier(VoteState{}), broadcast_(std::move(broadcast)), storage_(std::move(storage)) {}

QCoro::Task<> VoteNotifier::vote(std::string voterAddress, VoteOption option,
                                 std::uint64_t proposalId, std::string walletId) {
    const auto token = aliveToken();
    auto broadcast = broadcast_;
    auto storage = storage_;
    setState(state().copyWith({.isLoading = true, .clearError = true, .clearTxResult = true}));
    std::optional<BroadcastResult> result;
    std::string failure;
    try {
        std::string phrase = co_await requirePhrase(storage, walletId);
        PhraseWipe wipe(phrase);
        result = co_await broadcast->vote(voterAddress, phrase, proposalId, option);
    } catch (const HttpException& e) {
        failure = e.status() == 404 ? kAccountNotFound : errorText(e);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!token.alive()) co_return;
    if (result) {
        setState(state().copyWith({.isLoading = false, .lastTxResult = result}));
    } else {
        setState(state().copyWith({.isLoading = false, .error = failure}));
    }
}

void VoteNotifier::clearResult() {
    setState(state().copyWith({.clearError = true, .clearTxResult = true}));
}

const Provider<ProposalsNotifier> proposalsProvider{
    "proposalsProvider",
    [](Ref& ref) { return std::make_shared<ProposalsNotifier>(ref.read(nodeManagerProvider)); }};

namespace {
QCoro::Task<std::optional<ProposalItem>> fetchProposal(std::shared_ptr<NodeManager> manager,
                                                       std::string id) {
    auto client = manager->client();
    if (!client) co_return std::nullopt;
    co_return co_await chain::proposal(client, id);
}
}  // namespace

const ProviderFamily<FutureNotifier<std::optional<ProposalItem>>> proposalDetailProvider{
    "proposalDetailProvider", [](Ref& ref, const std::string& id) {
        auto manager = ref.read(nodeManagerProvider);
        return std::make_shared<FutureNotifier<std::optional<ProposalItem>>>(
            [manager, id] { return fetchProposal(manager, id); });
    }};

const Provider<VoteNotifier> voteProvider{"voteProvider", [](Ref& ref) {
                                              return std::make_shared<VoteNotifier>(
                                                  ref.read(broadcastServiceProvider),
                                                  ref.read(secureStorageProvider));
                                          }};

}  // namespace lirma
