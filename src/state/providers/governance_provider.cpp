/*
 * Gathers proposals from three status queries into one sorted list, and fetches single proposals
 * by id through a separate per-id provider. Both providers watch the active node and are rebuilt
 * when it changes. A missing client yields an empty result here, whereas a failing query becomes
 * an error state.
 */
#include "state/providers/governance_provider.h"

#include <algorithm>
#include <unordered_set>

#include "core/detached_task.h"
#include "core/network/node_manager.h"
#include "data/models/json_read.h"
#include "data/repositories/chain_queries.h"
#include "state/providers/active_node_provider.h"
#include "state/providers/node_provider.h"

namespace lirma {

ProposalsNotifier::ProposalsNotifier(std::shared_ptr<NodeManager> manager)
    : StateNotifier(AsyncValue<std::vector<ProposalItem>>::loading()),
      manager_(std::move(manager)) {
    startDetached(nullptr, refresh(), lcState(), "proposal list");
}

std::vector<ProposalItem> mergeProposals(std::vector<ProposalItem> voting,
                                         std::vector<ProposalItem> passed,
                                         std::vector<ProposalItem> rejected) {
    std::vector<ProposalItem> merged;
    std::unordered_set<std::string> seen;
    // The list order decides which duplicate survives: an id found in both voting and passed, as
    // when its status changes between the queries, keeps its voting entry.
    for (auto* list : {&voting, &passed, &rejected}) {
        for (auto& item : *list) {
            if (seen.insert(item.id).second) merged.push_back(std::move(item));
        }
    }
    auto number = [](const ProposalItem& p) { return jsonread::parseAmount(p.id).value_or(0); };
    // Sorting pairs of number and index parses each id once and moves each proposal only once
    // afterwards. With voting 7, 9 and passed 10, 7 the merged list is 7, 9, 10, the keys are
    // (7,0), (9,1), (10,2), and the result is 10, 9, 7. Compared as text, "9" would come before
    // "10". The stable sort keeps the merged order among equal numbers, such as ids that do not
    // parse.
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
        // QCoro tasks start running when they are created, so the three queries overlap and the
        // awaits below only collect their results. One failure fails the whole refresh; no partial
        // list is shown.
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
    // The holder may have been disposed during the awaits, so the state is set only while the
    // token is alive.
    if (token.alive()) setState(std::move(next));
}

const Provider<ProposalsNotifier> proposalsProvider{
    "proposalsProvider", [](Ref& ref) {
        ref.watch(activeNodeProvider);
        return std::make_shared<ProposalsNotifier>(ref.read(nodeManagerProvider));
    }};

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
        ref.watch(activeNodeProvider);
        auto manager = ref.read(nodeManagerProvider);
        return std::make_shared<FutureNotifier<std::optional<ProposalItem>>>(
            [manager, id] { return fetchProposal(manager, id); });
    }};

}  // namespace lirma
