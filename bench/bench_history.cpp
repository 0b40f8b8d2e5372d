// A history refresh of 450 entries should cost little more than decoding the node's answers: the
// nine search answers (served by a fake node on loopback from memory) are fetched, paired, read,
// merged and sorted, against the bare JSON parse of the same nine bodies.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "best_cpu_reporter.h"
#include "core/network/node_manager.h"
#include "state/providers/tx_history_provider.h"
#include "support/event_wait.h"
#include "support/fake_node.h"
#include "support/search_answers.h"

using namespace lirma;

namespace {

constexpr double kRatioLimit = 2.0;
const std::string kAddress = "lirma1benchmarkaddress";

// The nine answers, 50 results each; the two double searches overlap on no hash.
std::map<test::SearchKind, std::string>& bodies() {
    // Built once, on the first call, and shared by both benchmarks, so the parse and the refresh
    // work on identical bytes.
    static std::map<test::SearchKind, std::string> all = [] {
        std::map<test::SearchKind, std::string> out;
        int top = 900000;
        for (auto kind :
             {test::SearchKind::sent, test::SearchKind::received, test::SearchKind::vesting,
              test::SearchKind::deposit, test::SearchKind::withdraw, test::SearchKind::grant,
              test::SearchKind::unjail, test::SearchKind::vote, test::SearchKind::contract}) {
            // The start value drops by one per kind, from 900000 for sent to 899992 for contract.
            // The kind's number in the prefix keeps hashes of different searches apart, so merging
            // removes nothing and 9 x 50 gives 450 entries.
            out[kind] =
                test::searchAnswer(kind, kAddress, 50, top--, "H" + std::to_string(int(kind)) + "-")
                    .dump();
        }
        return out;
    }();
    return all;
}

void bareParse(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration parses all nine bodies, the same decoding that one refresh needs, so the
        // two times can be divided directly.
        for (const auto& [kind, body] : bodies()) benchmark::DoNotOptimize(Json::parse(body));
    }
}

void historyRefresh(benchmark::State& state) {
    test::FakeNode node;
    // The request path alone decides the answer, and a path that is no known search gets a 404.
    // The lookup uses at(), which cannot add an empty body to the shared map.
    node.setDefault([](const test::RecordedRequest& r) {
        auto kind = test::searchKindOf(r.path);
        if (!kind) return test::FakeResponse::withStatus(404);
        return test::FakeResponse::raw(bodies().at(*kind), 200, "application/json");
    });
    auto manager =
        std::make_shared<NodeManager>(std::vector<std::string>{node.host()}, node.port());
    manager->init({NodeModel(node.url(), "bench", true)});
    std::size_t entries = 0;
    for (auto _ : state) {
        // A new notifier per iteration makes each one a load from nothing, while the node and
        // manager are reused and their setup stays untimed. The wait counts on the state being
        // loading once the constructor returns.
        TxHistoryNotifier history(manager, kAddress);
        if (!test::waitUntil([&] { return !history.state().isLoading(); }, 30000)) {
            state.SkipWithError("the refresh did not finish");
            break;
        }
        // A refresh that ended without a value counts as 0 entries, which the check after the loop
        // turns into an error. Only the last iteration's count is kept.
        entries = history.state().valueOrNull() ? history.state().value().items.size() : 0;
    }
    if (entries != 450) state.SkipWithError("the refresh did not give 450 entries");
    state.counters["entries"] = static_cast<double>(entries);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    // The names given here are the keys for reporter.best() after the run, so a rename has to be
    // made in both places.
    benchmark::RegisterBenchmark("Json_parse_nine_search_answers", bareParse)->Repetitions(5);
    benchmark::RegisterBenchmark("TxHistory_refresh_450_entries", historyRefresh)->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    lirma::bench::BestCpuReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double parse = reporter.best("Json_parse_nine_search_answers");
    const double refresh = reporter.best("TxHistory_refresh_450_entries");
    if (parse <= 0.0 || refresh <= 0.0) return 0;  // a filter left one of them out
    // Exactly 2.0 still passes: 9 ms against 4.5 ms exits with 0, while 9.9 ms against 4.5 ms
    // gives 2.2 and exits with 1.
    const double ratio = refresh / parse;
    std::printf(
        "ratio history refresh (450 entries) / bare parse of the nine answers = %.3f (limit "
        "%.1f)\n",
        ratio, kRatioLimit);
    return ratio <= kRatioLimit ? 0 : 1;
}
