#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "core/errors.h"
#include "core/network/node_client.h"
#include "core/network/node_manager.h"
#include "support/await_task.h"
#include "support/fake_node.h"

using namespace lirma;
using namespace lirma::test;
using namespace std::chrono_literals;

// A node answers whatever it likes, as slowly or as much as it likes. Everything here runs the
// real client and manager over loopback, with deadlines shortened so the suite stays quick.

namespace {

constexpr RequestDeadlines kShort{
    .connect = 1000ms, .probe = 400ms, .read = 600ms, .broadcast = 800ms};

// The process's peak resident memory so far, as the system counts it.
long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentRssKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The highest resident memory above the level at `start`, sampled every few milliseconds
// while the event loop runs: unlike the process peak, earlier tests cannot hide it.
class RssWatch {
public:
    RssWatch() {
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { highest_ = std::max(highest_, currentRssKiB()); });
    }
    void start() {
        base_ = highest_ = currentRssKiB();
        timer_.start(2);
    }
    long growthKiB() {
        timer_.stop();
        return std::max(highest_, currentRssKiB()) - base_;
    }

private:
    QTimer timer_;
    long base_ = 0;
    long highest_ = 0;
};

const std::string kStatusPath = "/chain-rpc/status";
const std::string kParticipantsPath = "/v1/epochs/current/participants";

Json healthyStatus() {
    return {
        {"result",
         {{"node_info", {{"network", "lirma-mainnet"}}}, {"sync_info", {{"catching_up", false}}}}}};
}

// What a request ended with: its error text and whether it was an HTTP error with a status.
struct Failure {
    std::string text;
    std::optional<int> status;
    bool httpError = false;
};

template <typename T>
std::optional<Failure> failureOf(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task), 20s);
    } catch (const HttpException& error) {
        return Failure{errorText(error), error.status(), true};
    } catch (const std::exception& error) {
        return Failure{errorText(error), std::nullopt, false};
    }
    return std::nullopt;
}

}  // namespace

// Each hostile answer ends the request within its deadline with the failure the request's
// error convention expects, without holding more than the body cap, without following the
// node elsewhere and without parsing a nesting bomb.
TEST(HostileNode, EveryAnswerIsBoundedInTimeSizeAndNesting) {
    const std::string deep(1 << 20, '[');
    struct Case {
        const char* name;
        FakeResponse answer;
        std::string text;
        bool httpError;
        std::optional<int> status;
    };
    const std::vector<Case> cases = {
        {"accepts and never answers", FakeResponse::hangForever(), "Request timed out", true, {}},
        {"trickles a byte a second",
         FakeResponse::trickled(healthyStatus().dump(), 1000ms),
         "Request timed out",
         true,
         {}},
        {"redirects to itself", FakeResponse::redirect("/chain-rpc/status"), "HTTP 302 Found", true,
         302},
        {"1 MB of nesting",
         FakeResponse::raw(deep, 200, "application/json"),
         "Exception: Invalid response from node",
         false,
         {}},
        {"100 MB announced",
         FakeResponse::stream(100u << 20, true, "[\"", 'a'),
         "Node answer too large",
         true,
         {}},
        {"100 MB flood without a length",
         FakeResponse::stream(100u << 20, false, "[\"", 'a'),
         "Node answer too large",
         true,
         {}},
        {"an error status with a 100 MB explanation",
         [] {
             FakeResponse r = FakeResponse::stream(100u << 20, false, "{\"message\":\"", 'x');
             r.status = 500;
             return r;
         }(),
         "Node answer too large",
         true,
         {}},
    };

    RssWatch memory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNode node;
        node.setDefault(c.answer);
        const NodeClient client(node.url(), true, kShort);
        QElapsedTimer clock;
        clock.start();
        memory.start();
        const auto failure = failureOf(client.getNodeStatus());
        const long growth = memory.growthKiB();
        std::cout << "[ memory   ] " << c.name << ": resident grew by " << growth / 1024
                  << " MiB\n";
        // Holding a 100 MB answer would show here. The 4 MiB cap, passed through the buffers of
        // both ends (this process serves the node too), stays below, even in a sanitizer build
        // that keeps freed buffers for a while.
        EXPECT_LT(growth, 64 * 1024);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->text, c.text);
        EXPECT_EQ(failure->httpError, c.httpError);
        EXPECT_EQ(failure->status, c.status);
        EXPECT_LT(clock.elapsed(), kShort.probe.count() + 1500);
        // The redirect was answered, not followed.
        EXPECT_EQ(node.requests().size(), 1u);

        // The operations that never fail still end, with nothing.
        EXPECT_TRUE(awaitTask(client.fetchParticipantHosts(), 20s).empty());
        EXPECT_EQ(awaitTask(client.getTxByHash("AB"), 20s), std::nullopt);
    }
    std::cout << "[ peak RSS ] " << peakRssKiB() / 1024 << " MiB for the whole process\n";
    RecordProperty("peak_rss_kib", static_cast<int>(peakRssKiB()));
}

// A broadcast is a POST: a redirect must not resend the transaction anywhere.
TEST(HostileNode, BroadcastIsNeverRedirected) {
    FakeNode node;
    FakeNode elsewhere("127.0.0.2");
    node.setDefault(
        FakeResponse::redirect(elsewhere.url() + "/chain-api/cosmos/tx/v1beta1/txs", 307));
    const NodeClient client(node.url(), true, kShort);
    const auto failure = failureOf(client.broadcastTx("AQ=="));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, 307);
    EXPECT_TRUE(elsewhere.requests().empty());
}

// A full scan against nodes that hang, trickle, bomb and flood ends within the sum of its
// deadlines; the nodes that answer are online, the others offline, and the next scan runs.
TEST(HostileNode, FullScanEndsWithinItsDeadlineWithTheOthersOnline) {
    FakeNodeGroup group(6);
    // Participants from a node that never answers, then from one that trickles, then from one
    // that names 254 loopback hosts twice over (most of them listen nowhere).
    group[0].on("GET", kParticipantsPath, FakeResponse::hangForever());
    group[1].on("GET", kParticipantsPath,
                FakeResponse::trickled(R"({"active_participants":{}})", 1000ms));
    Json list = Json::array();
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 254; ++i) {
            list.push_back({{"inference_url", "http://" + loopbackHost(i) + ":" +
                                                  std::to_string(9000 + round) + "/v1"}});
        }
    }
    group[2].on("GET", kParticipantsPath,
                FakeResponse::json({{"active_participants", {{"participants", list}}}}));

    group[0].on("GET", kStatusPath, FakeResponse::json(healthyStatus()));
    group[1].on("GET", kStatusPath, FakeResponse::hangForever());
    group[2].on("GET", kStatusPath, FakeResponse::trickled(healthyStatus().dump(), 1000ms));
    group[3].on("GET", kStatusPath, FakeResponse::raw(std::string(1 << 20, '{'), 200));
    group[4].on("GET", kStatusPath, FakeResponse::stream(100u << 20, false, "[", ' '));
    group[5].on("GET", kStatusPath, FakeResponse::json(healthyStatus()));

    NodeManager manager(group.hosts(), group.port());
    manager.setRequestDeadlines(kShort);
    manager.init({});
    QElapsedTimer clock;
    clock.start();
    awaitTask(manager.performFullScan(), 60s);
    const qint64 elapsed = clock.elapsed();

    // The participant list names 254 distinct hosts; the first 200 are taken, the six built-in
    // ones among them.
    const std::size_t listed = NodeClient::kMaxParticipantHosts;
    // Two participant asks run into their deadline; of the 20 batches of probes, the first
    // holds every hostile status answer.
    const std::size_t batches = (listed + 9) / 10;
    EXPECT_LT(elapsed, 3 * kShort.probe.count() + static_cast<qint64>(batches) * 250 + 2000);
    std::cout << "[ scan     ] " << manager.nodes().size() << " nodes in " << elapsed << " ms\n";
    EXPECT_FALSE(manager.isScanning());
    EXPECT_EQ(manager.nodes().size(), listed);
    std::map<std::string, NodeModel> byUrl;
    for (const NodeModel& n : manager.nodes()) {
        EXPECT_FALSE(n.isChecking()) << n.url();
        byUrl.emplace(n.url(), n);
    }
    EXPECT_EQ(byUrl.size(), manager.nodes().size());
    for (std::size_t i = 0; i < 6; ++i) {
        const NodeModel& n = byUrl.at(manager.nodeUrlFor(group.hosts()[i]));
        const bool answers = i == 0 || i == 5;
        EXPECT_EQ(n.isOnline(), answers) << n.url();
        EXPECT_EQ(n.isHealthy(), answers) << n.url();
    }
    ASSERT_TRUE(manager.activeNode());
    EXPECT_TRUE(manager.activeNode()->isHealthy());

    // The next refresh is not refused as "already scanning".
    const std::size_t asked = group[0].count("GET", kParticipantsPath);
    group[0].on("GET", kParticipantsPath, FakeResponse::withStatus(404));
    group[1].on("GET", kParticipantsPath, FakeResponse::withStatus(404));
    group[2].on("GET", kParticipantsPath, FakeResponse::withStatus(404));
    awaitTask(manager.performFullScan(), 60s);
    EXPECT_EQ(group[0].count("GET", kParticipantsPath), asked + 1);
}
