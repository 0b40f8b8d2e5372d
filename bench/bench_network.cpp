// Full node scan against 30 loopback nodes whose status answers take 100 ms each.
//
// The scan probes ten nodes at a time, so its floor is three batches of 100 ms. The counter
// "ratio_to_floor" is the measured wall time divided by that floor; it should stay at or below
// 1.3 (the participant request, connection set-up and sorting are the only extra costs).

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/network/node_manager.h"
#include "support/await_task.h"
#include "support/fake_node.h"

using namespace lirma;
using namespace lirma::test;

namespace {

constexpr int kNodes = 30;
constexpr int kBuiltIn = 6;
constexpr auto kStatusDelay = std::chrono::milliseconds(100);
constexpr double kFloorMs = 3 * 100.0;

void BM_FullScan30Nodes(benchmark::State& state) {
    FakeNodeGroup group(kNodes);
    const std::vector<std::string> hosts = group.hosts();
    Json participants = Json::array();
    for (int i = kBuiltIn; i < kNodes; ++i) {
        participants.push_back({{"inference_url", "http://" + hosts[i] + ":9000/v1"}});
    }
    group[0].on("GET", "/v1/epochs/current/participants",
                FakeResponse::json({{"active_participants", {{"participants", participants}}}}));
    const Json status = {
        {"result",
         {{"node_info", {{"network", "lirma-mainnet"}}}, {"sync_info", {{"catching_up", false}}}}}};
    for (int i = 0; i < kNodes; ++i) {
        group[i].on("GET", "/chain-rpc/status", FakeResponse::json(status).after(kStatusDelay));
    }
    const std::vector<std::string> builtIn(hosts.begin(), hosts.begin() + kBuiltIn);

    double totalMs = 0;
    for (auto _ : state) {
        NodeManager manager(builtIn, group.port());
        manager.init({});
        QElapsedTimer clock;
        clock.start();
        awaitTask(manager.performFullScan());
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        if (manager.nodes().size() != static_cast<std::size_t>(kNodes)) {
            state.SkipWithError("scan did not find every node");
            break;
        }
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["scan_ms"] = meanMs;
    state.counters["floor_ms"] = kFloorMs;
    state.counters["ratio_to_floor"] = meanMs / kFloorMs;
}

BENCHMARK(BM_FullScan30Nodes)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
