// Opening the history of a wallet of 1,000 entries, a page of 50 per search at a time: the first
// page of the nine searches, and every page until the history is complete, each against the bare
// JSON parse of the same answers. The answers are served by a fake node on loopback from memory,
// paged by offset with the node's count of matches, as a node pages a transaction search.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "best_cpu_reporter.h"
#include "core/network/node_manager.h"
#include "state/providers/tx_history_provider.h"
#include "support/await_task.h"
#include "support/event_wait.h"
#include "support/fake_node.h"
#include "support/search_answers.h"

using namespace lirma;

namespace {

constexpr double kRatioLimit = 2.0;
// The fake node cuts its answers by this size and never reads a limit from the request, so the
// offsets the history asks for must be multiples of 50 to line up with the pages.
constexpr std::size_t kPage = 50;
const std::string kAddress = "lirma1benchmarkaddress";

// 1,000 entries over the nine searches; heights interleave so every search pages.
const std::vector<std::pair<test::SearchKind, int>> kSpread = {
    {test::SearchKind::sent, 200},     {test::SearchKind::received, 200},
    {test::SearchKind::vesting, 100},  {test::SearchKind::deposit, 100},
    {test::SearchKind::withdraw, 100}, {test::SearchKind::grant, 100},
    {test::SearchKind::unjail, 50},    {test::SearchKind::vote, 100},
    {test::SearchKind::contract, 50}};

// The page bodies of each search, by offset.
std::map<test::SearchKind, std::vector<std::string>>& pages() {
    static std::map<test::SearchKind, std::vector<std::string>> all = [] {
        std::map<test::SearchKind, std::vector<std::string>> out;
        // The index k, not only the kind, is needed below: it makes the hash prefix of each search
        // its own and gives each search its own place in the height sequence.
        for (std::size_t k = 0; k < kSpread.size(); ++k) {
            const auto [kind, count] = kSpread[k];
            const Json full =
                test::searchAnswer(kind, kAddress, count, 0, "H" + std::to_string(k) + "-");
            // A search of 200 gives pages at offsets 0, 50, 100 and 150, and one of 50 gives a
            // single page. Over the whole spread that makes 20 pages.
            for (std::size_t offset = 0; offset < static_cast<std::size_t>(count);
                 offset += kPage) {
                // The total is the count of the whole search on every page, for example 200 for
                // sent, not the 50 results the page carries.
                Json page = {{"txs", Json::array()},
                             {"tx_responses", Json::array()},
                             {"total", std::to_string(count)}};
                // The second bound matters for a count that is no multiple of the page size: 120
                // would end with a page of 20 instead of reading past the array.
                for (std::size_t i = offset; i < offset + kPage && i < full["txs"].size(); ++i) {
                    Json response = full["tx_responses"][i];
                    // Replaces the height from searchAnswer. With nine searches, result i of
                    // search k gets 900000 - (9i + k): the first results take 900000 down to
                    // 899992, and the second result of sent follows at 899991. Since k stays below
                    // 9, no two entries share a height, and within a search heights fall from page
                    // to page.
                    response["height"] =
                        std::to_string(900000 - static_cast<int>(i * kSpread.size() + k));
                    page["txs"].push_back(full["txs"][i]);
                    page["tx_responses"].push_back(std::move(response));
                }
                out[kind].push_back(page.dump());
            }
        }
        return out;
    }();
    return all;
}

void parseFirstPages(benchmark::State& state) {
    for (auto _ : state) {
        // Every count in the spread is at least 50, so each search has a page 0. The floor is nine
        // bodies holding 450 results.
        for (const auto& [kind, bodies] : pages()) benchmark::DoNotOptimize(Json::parse(bodies[0]));
    }
}

void parseAllPages(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [kind, bodies] : pages()) {
            // The floor for the complete history is the parse of all 20 bodies, 1,000 results
            // together.
            for (const std::string& body : bodies) benchmark::DoNotOptimize(Json::parse(body));
        }
    }
}

// The server and the manager pointed at it, set up once per benchmark run and outside the timed
// loop. The manager is declared after the node because it takes the node's host and port, and
// members are destroyed in reverse, so this struct lets go of the manager before the server ends.
struct Node {
    test::FakeNode node;
    std::shared_ptr<NodeManager> manager;
    Node() {
        node.setDefault([](const test::RecordedRequest& r) {
            auto kind = test::searchKindOf(r.path);
            if (!kind) return test::FakeResponse::withStatus(404);
            std::size_t offset = 0;
            // 18 is the length of "pagination.offset=". stoul stops at the first character that is
            // no digit, so parameters after the offset do no harm. Without an offset the first
            // page is served; an offset of 100 gives index 2, the third page.
            if (auto at = r.path.find("pagination.offset="); at != std::string::npos)
                offset = std::stoul(r.path.substr(at + 18));
            const auto& bodies = pages().at(*kind);
            const std::size_t index = offset / kPage;
            // An offset past the end is an error, not an empty page: offset 50 in a search of 50
            // gives index 1 of a single page, hence 400. A history has to stop by the total.
            if (index >= bodies.size()) return test::FakeResponse::withStatus(400);
            return test::FakeResponse::raw(bodies[index], 200, "application/json");
        });
        manager = std::make_shared<NodeManager>(std::vector<std::string>{node.host()}, node.port());
        manager->init({NodeModel(node.url(), "bench", true)});
    }
};

void openFirstPage(benchmark::State& state) {
    Node n;
    std::size_t shown = 0;
    for (auto _ : state) {
        // Each iteration starts with a new notifier, so no pages loaded earlier shorten the work.
        TxHistoryNotifier history(n.manager, kAddress);
        if (!test::waitUntil([&] { return !history.state().isLoading(); }, 30000)) {
            state.SkipWithError("the first page did not arrive");
            break;
        }
        // The number shown is reported as a counter, and only zero, which also stands for a state
        // without a value, is treated as a failure.
        shown = history.state().hasValue() ? history.state().value().items.size() : 0;
    }
    if (shown == 0) state.SkipWithError("the first page showed nothing");
    state.counters["shown"] = static_cast<double>(shown);
}

void openAllPages(benchmark::State& state) {
    Node n;
    std::size_t entries = 0;
    for (auto _ : state) {
        auto history = std::make_shared<TxHistoryNotifier>(n.manager, kAddress);
        if (!test::waitUntil([&] { return !history->state().isLoading(); }, 30000)) {
            state.SkipWithError("the first page did not arrive");
            break;
        }
        // The first page must have arrived before the rest is asked for. Both the wait and
        // loadAll() lie inside the timed loop, so the figure covers the whole history.
        entries = test::awaitTask(history->loadAll()).size();
    }
    // A history that lost entries would do less work than the floor it is compared with, so its
    // ratio would mean nothing.
    if (entries != 1000) state.SkipWithError("the history did not give 1,000 entries");
    state.counters["entries"] = static_cast<double>(entries);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    // Each history benchmark has a parse benchmark over the same bodies. The names are looked up
    // again after the run and must match there.
    benchmark::RegisterBenchmark("Json_parse_first_pages", parseFirstPages)->Repetitions(5);
    benchmark::RegisterBenchmark("TxHistory_first_page_of_1000", openFirstPage)->Repetitions(5);
    benchmark::RegisterBenchmark("Json_parse_all_pages", parseAllPages)->Repetitions(5);
    benchmark::RegisterBenchmark("TxHistory_all_pages_of_1000", openAllPages)->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    lirma::bench::BestCpuReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double parseFirst = reporter.best("Json_parse_first_pages");
    const double first = reporter.best("TxHistory_first_page_of_1000");
    const double parseAll = reporter.best("Json_parse_all_pages");
    const double all = reporter.best("TxHistory_all_pages_of_1000");
    bool within = true;
    // One line per figure; a figure that did not run (filtered out) is neither printed nor judged.
    auto report = [&](const char* what, double product, double floor) {
        if (product <= 0.0 || floor <= 0.0) return;
        std::printf(
            "ratio history %s (1,000 entries) / bare parse of its answers = %.3f (limit %.1f)\n",
            what, product / floor, kRatioLimit);
        // Once false, the result stays false: 2.4 for the first page and 1.5 for all pages still
        // exits with 1. A ratio of exactly 2.0 passes.
        within = within && product / floor <= kRatioLimit;
    };
    report("first page", first, parseFirst);
    report("all pages", all, parseAll);
    return within ? 0 : 1;
}
