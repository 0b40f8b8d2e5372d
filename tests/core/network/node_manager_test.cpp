#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include "core/network/node_manager.h"
#include "support/await_task.h"
#include "support/fake_node.h"
#include "support/simulated_chain.h"

using namespace lirma;
using namespace lirma::test;
using namespace std::chrono_literals;

namespace {

// Builds a status reply with the two facts a probe judges: the chain's name and whether the node
// is still catching up. An empty network leaves the key out instead of sending an empty string.
Json statusAnswer(const std::string& network = "lirma-mainnet", bool catchingUp = false) {
    Json nodeInfo = Json::object();
    if (!network.empty()) nodeInfo["network"] = network;
    return {{"jsonrpc", "2.0"},
            {"result", {{"node_info", nodeInfo}, {"sync_info", {{"catching_up", catchingUp}}}}}};
}

// Shorthand for a node in proxy mode whose label equals its URL. The parameters are ordered by how
// often tests set them, so they differ from the NodeModel constructor, which takes syncing before
// online and healthy; keep the mapping in step when either changes.
NodeModel node(const std::string& url, bool healthy, std::int64_t latency = 0, bool online = true,
               bool checking = false, bool syncing = false) {
    return NodeModel(url, url, true, latency, syncing, "", online, healthy, checking);
}

// Keeps the manager's own order, so comparing the result also checks sorting.
std::vector<std::string> urls(const NodeManager& manager) {
    std::vector<std::string> out;
    for (const NodeModel& n : manager.nodes()) out.push_back(n.url());
    return out;
}

// In proxy mode the chain's RPC sits below this prefix on the node's own port, so the fakes must
// answer here and not at a bare /status.
const std::string kStatusPath = "/chain-rpc/status";
const std::string kParticipantsPath = "/v1/epochs/current/participants";

// An empty argument still yields a well-formed reply with an empty list, which is different from a
// node that gives no usable answer.
Json participants(const std::vector<std::string>& inferenceUrls) {
    Json list = Json::array();
    for (const auto& url : inferenceUrls) list.push_back({{"inference_url", url}});
    return {{"active_participants", {{"participants", list}}}};
}

}  // namespace

TEST(NodeManager, InitTakesStoredListOrBuiltInNodes) {
    const std::vector<std::string> entries = {"a.example", "b.example", "c.example",
                                              "10.0.0.1",  "10.0.0.2",  "proxy.example"};
    // No port is given, so the default of 8000 is what the URLs below must show.
    NodeManager manager(entries);
    EXPECT_EQ(manager.client(), nullptr);
    // An empty stored list makes the manager fall back on its built-in hosts, in the order given.
    // The label is the bare host, and no node counts as online or healthy before it has been
    // probed.
    manager.init({});
    const std::vector<NodeModel> nodes = manager.nodes();
    ASSERT_EQ(nodes.size(), 6u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NodeModel& n = nodes[i];
        EXPECT_EQ(n.url(), "http://" + entries[i] + ":8000");
        EXPECT_EQ(n.label(), entries[i]);
        EXPECT_TRUE(n.proxyMode());
        EXPECT_FALSE(n.isHealthy() || n.isOnline() || n.isChecking());
    }
    // init makes the first node active and creates its client. The RPC address is derived from the
    // node URL by adding the proxy prefix.
    ASSERT_NE(manager.client(), nullptr);
    EXPECT_EQ(manager.client()->nodeUrl(), "http://a.example:8000");
    EXPECT_EQ(manager.client()->rpcUrl(), "http://a.example:8000/chain-rpc");

    NodeManager stored(entries, 9000);
    // A stored list replaces the built-in hosts entirely: none of the six appears. Its URLs are
    // kept as they are, so the configured port 9000 shows only in URLs the manager makes itself,
    // as nodeUrlFor does below.
    stored.init({NodeModel("https://z.example", "z", false), NodeModel("http://y:1", "y")});
    EXPECT_EQ(urls(stored), (std::vector<std::string>{"https://z.example", "http://y:1"}));
    EXPECT_EQ(stored.client()->apiUrl(), "https://z.example");
    EXPECT_EQ(stored.nodeUrlFor("h"), "http://h:9000");
}

TEST(NodeManager, SortsBestFirstAndLeavesAnUnhealthyActiveNode) {
    NodeManager manager(std::vector<std::string>{});
    // The input order is deliberately wrong for every rank. A node being probed goes first, then
    // healthy ones by latency (120 before 300), then the online but unhealthy one, then the
    // offline one; latency 5 does not lift an unhealthy node above a healthy one at 300.
    manager.init({node("offline10", false, 10, false), node("healthy300", true, 300),
                  node("checking", false, 0, false, true),
                  node("syncing5", false, 5, true, false, true), node("healthy120", true, 120)});
    // Without a URL to follow, the active position is kept, not the node: position 0 was offline10
    // before the sort and is the checking node after it.
    manager.sortAndFixActive(std::nullopt);
    EXPECT_EQ(urls(manager), (std::vector<std::string>{"checking", "healthy120", "healthy300",
                                                       "syncing5", "offline10"}));
    // Position 0 now holds a node being probed: it stays active.
    EXPECT_EQ(manager.activeNode()->url(), "checking");

    // Following an unhealthy active node by URL moves to the first healthy one, with a new client.
    auto before = manager.client();
    manager.sortAndFixActive("offline10");
    EXPECT_EQ(manager.activeNode()->url(), "healthy120");
    EXPECT_EQ(manager.client()->nodeUrl(), "healthy120");
    EXPECT_TRUE(before->isDisposed());

    NodeManager none(std::vector<std::string>{});
    // With no healthy node to move to, following a URL ends at that very node, even though the
    // other one is online and ranks higher.
    none.init({node("x", false, 1, true), node("y", false, 0, false)});
    none.setActive(1);
    none.sortAndFixActive("y");
    EXPECT_EQ(none.activeNode()->url(), "y");
}

// A probe records what the node said; health needs an answer, no catching up, and this chain.
TEST(NodeManager, ProbeMarksHealthFromTheStatus) {
    struct Case {
        std::optional<Json> answer;  // none: the node refuses
        bool online;
        bool healthy;
        bool syncing;
        std::string chainId;
    };
    const std::vector<Case> cases = {
        {statusAnswer(), true, true, false, "lirma-mainnet"},
        {statusAnswer("lirma-mainnet", true), true, false, true, "lirma-mainnet"},
        {statusAnswer("other-chain-7"), true, false, false, "other-chain-7"},
        {Json::object(), true, true, false, ""},
        {std::nullopt, false, false, true, "kept"},
    };
    for (const Case& c : cases) {
        FakeNode fake;
        if (c.answer) {
            fake.on("GET", kStatusPath, FakeResponse::json(*c.answer));
        } else {
            fake.refuse();
        }
        NodeManager manager(std::vector<std::string>{});
        int changes = 0;
        QObject::connect(&manager, &NodeManager::nodesUpdated, [&] { ++changes; });
        manager.init({NodeModel(fake.url(), "n", true, 77, true, "kept", true, true)});
        const bool healthy = awaitTask(manager.checkActiveNode());
        const NodeModel probed = manager.nodes().at(0);
        const std::string label = c.answer ? c.answer->dump() : "refused";
        EXPECT_EQ(healthy, c.healthy) << label;
        EXPECT_EQ(probed.isOnline(), c.online) << label;
        EXPECT_EQ(probed.isHealthy(), c.healthy) << label;
        EXPECT_EQ(probed.isSyncing(), c.syncing) << label;
        EXPECT_EQ(probed.chainId(), c.chainId) << label;
        EXPECT_FALSE(probed.isChecking()) << label;
        if (!c.answer) EXPECT_EQ(probed.latencyMs(), 77);
        // Once when marked checking, once after the probe.
        EXPECT_EQ(changes, 2) << label;
    }
}

TEST(NodeManager, FailedProbeOfActiveNodeMovesToQuickestHealthyNode) {
    FakeNode down;
    down.refuse();
    NodeManager manager(std::vector<std::string>{});
    // The other-chain node has the lowest latency, 1, but is not healthy. Picking purely by speed
    // would choose it; the right choice is the healthy node at 120, ahead of the one at 300.
    manager.init({NodeModel(down.url(), "down", true, 5, false, "", true, true),
                  node("http://slow:1", true, 300), node("http://quick:1", true, 120),
                  node("http://other-chain:1", false, 1, true)});
    auto before = manager.client();
    // Leaves the error count at 1, so the zero further down proves that the switch resets it.
    manager.reportError();
    // The task reports on the node that was probed, so it yields false even though the manager has
    // moved to a healthy node by then.
    EXPECT_FALSE(awaitTask(manager.checkActiveNode()));
    EXPECT_EQ(manager.activeNode()->url(), "http://quick:1");
    EXPECT_EQ(manager.client()->nodeUrl(), "http://quick:1");
    EXPECT_NE(manager.client(), before);
    EXPECT_EQ(manager.errorCount(), 0);
    // The failed probe made the node offline, so the sort puts it behind the online one from
    // another chain.
    EXPECT_EQ(manager.nodes().back().url(), down.url());

    // With nothing healthy elsewhere, the failed active node stays.
    NodeManager alone(std::vector<std::string>{});
    alone.init({NodeModel(down.url(), "down", true, 5, false, "", true, true),
                node("http://off:1", false, 1, false)});
    EXPECT_FALSE(awaitTask(alone.checkActiveNode()));
    EXPECT_EQ(alone.activeNode()->url(), down.url());
}

TEST(NodeManager, ThirdConsecutiveErrorSwitchesNodes) {
    NodeManager manager(std::vector<std::string>{});
    QSignalSpy changed(&manager, &NodeManager::changed);
    manager.init({node("a", true), node("b", false, 0, false), node("c", true)});
    // Zero is an error and one is a success. Two errors, a success that clears the count, then two
    // more errors: five reports, but never three errors in a row, so nothing may switch or signal.
    for (auto step : {0, 0, 1, 0, 0}) step ? manager.reportSuccess() : manager.reportError();
    EXPECT_EQ(manager.activeNode()->url(), "a");
    EXPECT_EQ(changed.count(), 0);
    manager.reportError();
    EXPECT_EQ(manager.activeNode()->url(), "c");  // the first healthy node that is not active
    EXPECT_EQ(manager.errorCount(), 0);
    EXPECT_EQ(changed.count(), 1);

    // Without another healthy node the switch walks on, wrapping from the last to the first.
    NodeManager walking(std::vector<std::string>{});
    // Only c is healthy and it is active, so the first switch has no healthy target and steps from
    // position 2 round to 0, which is a. The second switch starts at a, finds c healthy and
    // returns there.
    walking.init({node("a", false), node("b", false), node("c", true)});
    walking.setActive(2);
    std::vector<std::string> visited;
    for (int i = 0; i < 6; ++i) {
        walking.reportError();
        // Each third error triggers a switch and restarts the count, so the active node is sampled
        // at i = 2 and i = 5.
        if (i % 3 == 2) visited.push_back(walking.activeNode()->url());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "c"}));

    NodeManager single(std::vector<std::string>{});
    single.init({node("only", true)});
    // With a single node there is nowhere to go, so the count is not reset and simply runs on past
    // three.
    for (int i = 0; i < 7; ++i) single.reportError();
    EXPECT_EQ(single.activeNode()->url(), "only");
    EXPECT_EQ(single.errorCount(), 7);
}

TEST(NodeManager, RemoveAddAndSelect) {
    // Start position, position to remove, and the URL that must be active afterwards. Removal
    // shifts later positions down, so the active index has to be corrected to keep pointing at the
    // right node.
    struct Case {
        int active;
        int remove;
        std::string expectedActive;
    };
    const std::vector<Case> cases = {
        {2, 0, "c"},               // a node before the active one: the same node stays active
        {1, 1, "c"},               // the active node: its successor moves into its place
        {3, 3, "a"},               // the active last node: the first node
        {0, 2, "a"}, {1, 7, "b"},  // no such position: nothing happens
    };
    for (const Case& c : cases) {
        NodeManager manager(std::vector<std::string>{});
        manager.init({node("a", true), node("b", true), node("c", true), node("d", true)});
        manager.setActive(c.active);
        // One pending error shows what a removal does to the count: a real removal clears it,
        // whichever node went, while a refused one leaves it at 1.
        manager.reportError();
        // Attached after setActive, so that only the removal's own signal is counted.
        QSignalSpy changed(&manager, &NodeManager::changed);
        manager.removeNode(c.remove);
        EXPECT_EQ(manager.activeNode()->url(), c.expectedActive) << c.remove;
        EXPECT_EQ(manager.client()->nodeUrl(), c.expectedActive) << c.remove;
        // The list holds four nodes, so of the positions used here just 7 is out of range.
        const bool removed = c.remove < 4;
        EXPECT_EQ(manager.nodes().size(), removed ? 3u : 4u) << c.remove;
        EXPECT_EQ(changed.count(), removed ? 1 : 0) << c.remove;
        EXPECT_EQ(manager.errorCount(), removed ? 0 : 1) << c.remove;
    }

    NodeManager manager(std::vector<std::string>{});
    QSignalSpy changed(&manager, &NodeManager::changed);
    manager.init({node("a", true)});
    // The last remaining node cannot be removed, which keeps the manager from ending up with no
    // active node.
    manager.removeNode(0);
    EXPECT_EQ(urls(manager), std::vector<std::string>{"a"});
    // The URL identifies a node: a second entry for "a" is ignored and does not even replace the
    // label.
    manager.addNode(NodeModel("a", "again"));
    manager.addNode(NodeModel("b", "Custom Node", false));
    EXPECT_EQ(urls(manager), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(manager.nodes()[0].label(), "a");
    // Positions outside the list, on either side, leave the selection alone and send no signal.
    manager.setActive(5);
    manager.setActive(-1);
    EXPECT_EQ(manager.activeNode()->url(), "a");
    manager.setActive(1);
    EXPECT_EQ(manager.client()->nodeUrl(), "b");
    EXPECT_FALSE(manager.client()->proxyMode());
    // One signal for adding b and one for selecting it. The refused removal, the duplicate and the
    // two bad positions add nothing.
    EXPECT_EQ(changed.count(), 2);
}

// Participants come from the first built-in node that names any; every distinct host becomes
// one node; the user's own node and the active choice stay; every node is probed once.
TEST(NodeManager, FullScanRebuildsTheListFromBuiltInAndDiscoveredHosts) {
    FakeNodeGroup group(8);  // six built-in nodes and two discovered ones
    const std::vector<std::string> hosts = group.hosts();
    const std::vector<std::string> builtIn(hosts.begin(), hosts.begin() + 6);
    const std::string port = std::to_string(group.port());
    for (std::size_t i = 0; i < group.size(); ++i) {
        // The chosen node (2) is the slowest healthy one: a scan that ignored the choice would
        // make a quicker node active.
        group[i].on("GET", kStatusPath,
                    FakeResponse::json(statusAnswer(i == 4 ? "other" : "lirma-mainnet", i == 5))
                        .after(i == 2 ? 150ms : 0ms));
    }
    group[0].on("GET", kParticipantsPath, FakeResponse::withStatus(503));
    group[1].on("GET", kParticipantsPath,
                FakeResponse::json(participants(
                    {"http://" + hosts[6] + ":8080/infer", "https://" + hosts[6] + "/again",
                     "http://" + hosts[3] + ":5000", "", "http://" + hosts[7]})));
    for (std::size_t i = 2; i < 6; ++i) {
        group[i].on("GET", kParticipantsPath,
                    FakeResponse::json(participants({"http://x.example"})));
    }

    NodeManager manager(builtIn, group.port());
    const std::string chosen = "http://" + hosts[2] + ":" + port;
    const std::string mine = "http://127.0.0.200:1";  // refuses connections
    manager.init({NodeModel(mine, "mine", false), NodeModel(chosen, hosts[2])});
    manager.setActive(1);
    std::vector<std::vector<NodeModel>> published;
    QObject::connect(&manager, &NodeManager::nodesUpdated,
                     [&] { published.push_back(manager.nodes()); });
    awaitTask(manager.performFullScan());

    EXPECT_FALSE(manager.isScanning());
    std::vector<std::string> expectedUrls;
    for (const auto& host : hosts) expectedUrls.push_back("http://" + host + ":" + port);
    expectedUrls.push_back(mine);
    std::sort(expectedUrls.begin(), expectedUrls.end());
    std::vector<std::string> sortedGot = urls(manager);
    std::sort(sortedGot.begin(), sortedGot.end());
    EXPECT_EQ(sortedGot, expectedUrls);
    for (std::size_t i = 0; i < group.size(); ++i) {
        EXPECT_EQ(group[i].count("GET", kStatusPath), 1u) << i;
        EXPECT_EQ(group[i].count("GET", kParticipantsPath), i < 2 ? 1u : 0u) << i;
    }
    // The six healthy nodes lead; the other-chain and the syncing node follow, then the user's
    // node, which did not answer but stays.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(manager.nodes()[i].isHealthy()) << i;
    EXPECT_FALSE(manager.nodes()[6].isHealthy());
    EXPECT_FALSE(manager.nodes()[7].isHealthy());
    EXPECT_EQ(manager.nodes()[8].label(), "mine");
    EXPECT_FALSE(manager.nodes()[8].proxyMode());
    EXPECT_EQ(manager.activeNode()->url(), chosen);
    EXPECT_EQ(manager.client()->nodeUrl(), chosen);

    // Published: the list as it was while participants are fetched, then every node marked as
    // being probed, then once per probe, then the final list.
    ASSERT_EQ(published.size(), 2u + 9u + 1u);
    EXPECT_EQ(published[0].size(), 2u);
    ASSERT_EQ(published[1].size(), 9u);
    for (const NodeModel& n : published[1]) EXPECT_TRUE(n.isChecking());
    EXPECT_EQ(published[1][0].label(), hosts[0]);
    EXPECT_EQ(published[1][6].label(), hosts[6]);
    EXPECT_EQ(published[1][7].label(), hosts[7]);
    EXPECT_EQ(published[1][8].label(), "mine");
}

// What a scan may take for the user's: a node the scan itself would make from its label is not
// the user's (it goes when no longer discovered), anything else is.
TEST(NodeManager, UserAddedNodesAreThoseAScanCannotMake) {
    NodeManager manager(std::vector<std::string>{"a.example"}, 8000);
    EXPECT_FALSE(manager.isUserAdded(NodeModel("http://a.example:8000", "a.example")));
    // An IPv6 host needs brackets in the URL but has none in its label. The comparison has to go
    // through the same URL building as the scan, or this node would pass for the user's.
    EXPECT_FALSE(manager.isUserAdded(NodeModel("http://[::1]:8000", "::1")));
    // Each of the next three differs from a scan's node in one respect: label, scheme, or proxy
    // mode. A single difference is enough.
    EXPECT_TRUE(manager.isUserAdded(NodeModel("http://a.example:8000", "Custom Node")));
    EXPECT_TRUE(manager.isUserAdded(NodeModel("https://a.example:8000", "a.example")));
    EXPECT_TRUE(manager.isUserAdded(NodeModel("http://a.example:8000", "a.example", false)));
    EXPECT_TRUE(manager.isBuiltIn("http://a.example:8000"));
    EXPECT_FALSE(manager.isBuiltIn("https://a.example:8000"));
}

TEST(NodeManager, FullScanWithoutParticipantsProbesBuiltInNodesOnly) {
    FakeNodeGroup group(3);
    // Three ways of getting no participants: node 0 refuses, node 1 has no such path set up, and
    // node 2 answers with an empty list. The scan must go on with the built-in nodes regardless.
    group[0].refuse();
    group[1].on("GET", kStatusPath, FakeResponse::json(statusAnswer()));
    group[2].on("GET", kParticipantsPath, FakeResponse::json(participants({})));
    NodeManager manager(group.hosts(), group.port());
    manager.init({});
    awaitTask(manager.performFullScan());
    ASSERT_EQ(manager.nodes().size(), 3u);
    // Node 1 is the one fake with a status answer, so it alone becomes healthy and the active
    // choice moves there from node 0.
    EXPECT_EQ(manager.activeNode()->label(), group.hosts()[1]);
    EXPECT_EQ(group[1].count("GET", kParticipantsPath), 1u);
    EXPECT_EQ(group[2].count("GET", kParticipantsPath), 1u);
}

TEST(NodeManager, SecondScanWhileOneRunsReturnsAtOnce) {
    FakeNodeGroup group(2);
    for (std::size_t i = 0; i < 2; ++i) {
        group[i].on("GET", kStatusPath, FakeResponse::json(statusAnswer()).after(150ms));
    }
    NodeManager manager(group.hosts(), group.port());
    manager.init({});
    // The task starts running when called, up to its first wait, so the scanning flag is already
    // set on the next line.
    auto first = manager.performFullScan();
    EXPECT_TRUE(manager.isScanning());
    auto second = manager.performFullScan();
    // The second call finds the flag set and finishes without waiting. The counts of one below
    // show that it sent no probes of its own.
    EXPECT_TRUE(second.isReady());
    awaitTask(std::move(first));
    EXPECT_FALSE(manager.isScanning());
    EXPECT_EQ(group[0].count("GET", kStatusPath), 1u);
    EXPECT_EQ(group[1].count("GET", kStatusPath), 1u);
    EXPECT_EQ(manager.nodes().size(), 2u);
}

// Probes run ten at a time: the eleventh status request waits for the whole first batch.
TEST(NodeManager, FullScanProbesInBatchesOfTen) {
    FakeNodeGroup group(12);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> arrivals;
    for (std::size_t i = 0; i < group.size(); ++i) {
        // The time is noted when a request arrives, while the answer is held back for 200 ms, so a
        // gap between arrivals reveals which requests had to wait.
        group[i].on("GET", kStatusPath, [&](const RecordedRequest&) {
            arrivals.push_back(clock.elapsed());
            return FakeResponse::json(statusAnswer()).after(200ms);
        });
    }
    NodeManager manager(group.hosts(), group.port());
    manager.init({});
    awaitTask(manager.performFullScan());
    ASSERT_EQ(arrivals.size(), 12u);
    // If the tenth request arrives at 30 ms, the eleventh may not come before 220. The bound is
    // 190 and not 200 to allow for timer rounding.
    const qint64 lastOfFirstBatch = *std::max_element(arrivals.begin(), arrivals.begin() + 10);
    const qint64 firstOfSecondBatch = std::min(arrivals[10], arrivals[11]);
    EXPECT_GE(firstOfSecondBatch, lastOfFirstBatch + 190);
}

TEST(NodeManager, ProbeOfANodeRemovedMeanwhileIsDropped) {
    FakeNode slow;
    slow.on("GET", kStatusPath, FakeResponse::json(statusAnswer()).after(150ms));
    NodeManager manager(std::vector<std::string>{});
    int changes = 0;
    QObject::connect(&manager, &NodeManager::nodesUpdated, [&] { ++changes; });
    manager.init({NodeModel(slow.url(), "slow"), node("http://b:1", false, 9, false)});
    auto check = manager.checkActiveNode();
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(slow.waitForRequests(1));
    manager.removeNode(0);
    EXPECT_FALSE(awaitTask(std::move(check)));
    EXPECT_EQ(urls(manager), std::vector<std::string>{"http://b:1"});
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(manager.nodes()[0].isOnline());
}

// A manager that goes away while its probe is out is never touched again.
TEST(NodeManager, ManagerDestroyedDuringAProbe) {
    FakeNode slow;
    slow.on("GET", kStatusPath, FakeResponse::json(statusAnswer()).after(100ms));
    // Held by pointer so that it can be destroyed in the middle of the test, while the fake node
    // and the task live on.
    auto manager = std::make_unique<NodeManager>(std::vector<std::string>{});
    manager->init({NodeModel(slow.url(), "slow")});
    auto check = manager->checkActiveNode();
    ASSERT_TRUE(slow.waitForRequests(1));
    manager.reset();
    // The task still has to finish, with false, instead of hanging or reaching into the destroyed
    // manager.
    EXPECT_FALSE(awaitTask(std::move(check)));
}

// Nodes of one chain that answer from different heights: one more than 25 blocks behind the
// highest, or one standing still while the others move, is lagging, unhealthy and given up as
// the active node; one that catches up is healthy again. A chain that stands still as a whole
// has no laggard.
TEST(NodeManager, ANodeFarBehindOrStandingStillLagsAndIsNotActive) {
    SimulatedChain chain(3);
    chain.instantBlocks = false;
    NodeManager manager(chain.hosts(), chain.port());
    manager.init({});
    auto nodeOf = [&](std::size_t chainNode) {
        const std::string url = manager.nodeUrlFor(chain.hosts()[chainNode]);
        for (const NodeModel& n : manager.nodes()) {
            if (n.url() == url) return n;
        }
        ADD_FAILURE() << url << " not in the list";
        return NodeModel(url, url);
    };
    auto activate = [&](std::size_t chainNode) {
        const std::string url = manager.nodeUrlFor(chain.hosts()[chainNode]);
        for (std::size_t i = 0; i < manager.nodes().size(); ++i) {
            if (manager.nodes()[i].url() == url) manager.setActive(static_cast<int>(i));
        }
    };
    auto scan = [&] { awaitTask(manager.performFullScan()); };

    // The boundary: 25 behind is in step, 26 is lagging.
    for (const auto& [lag, lagging] : {std::pair{25, false}, std::pair{26, true}}) {
        chain.setNodeLag(1, lag);
        activate(1);
        scan();
        const NodeModel behind = nodeOf(1);
        EXPECT_TRUE(behind.isOnline()) << lag;
        EXPECT_EQ(behind.isLagging(), lagging) << lag;
        EXPECT_EQ(behind.isHealthy(), !lagging) << lag;
        EXPECT_EQ(behind.blocksBehind(), lag);
        EXPECT_EQ(behind.latestHeight(), chain.height() - lag);
        EXPECT_EQ(manager.activeNode()->url() == behind.url(), !lagging) << lag;
        EXPECT_FALSE(nodeOf(0).isLagging());
    }
    // Made active by hand, it gives way again at the next probe.
    activate(1);
    EXPECT_FALSE(awaitTask(manager.checkActiveNode()));
    EXPECT_NE(manager.activeNode()->url(), nodeOf(1).url());

    // Caught up: healthy again.
    chain.setNodeLag(1, 0);
    scan();
    EXPECT_FALSE(nodeOf(1).isLagging());
    EXPECT_TRUE(nodeOf(1).isHealthy());

    // The whole chain still: probes find no laggard.
    for (int probe = 0; probe < 4; ++probe) scan();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(nodeOf(i).isLagging()) << i;

    // One node still while the others move: lagging after three such probes, though only a few
    // blocks behind, whatever order each round's answers come in.
    chain.freezeNode(2);
    for (int probe = 1; probe <= NodeManager::kStalledProbes; ++probe) {
        chain.produceBlock();
        scan();
        EXPECT_EQ(nodeOf(2).isLagging(), probe == NodeManager::kStalledProbes) << probe;
    }
    EXPECT_EQ(nodeOf(2).blocksBehind(), NodeManager::kStalledProbes);
    EXPECT_FALSE(nodeOf(2).isHealthy());
    chain.setNodeLag(2, 0);
    chain.produceBlock();
    scan();
    EXPECT_FALSE(nodeOf(2).isLagging());
    EXPECT_TRUE(nodeOf(2).isHealthy());
}

namespace {

Json statusAtHeight(std::int64_t height) {
    Json answer = statusAnswer();
    answer["result"]["sync_info"]["latest_block_height"] = std::to_string(height);
    return answer;
}

}  // namespace

// The pace is the highest height, but not one node's word alone: a node claiming a height far
// ahead of the others must not make every honest node lag (and itself the only healthy one).
TEST(NodeManager, OneNodeAloneDoesNotSetThePace) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> heights;
        std::vector<bool> lagging;
    };
    const std::vector<Case> cases = {
        {"one far ahead", {1000, 998, 10'000'000}, {false, false, false}},
        {"one behind", {1000, 1000, 960}, {false, false, true}},
        {"two alone: the higher sets it", {1000, 960}, {false, true}},
    };
    for (const Case& c : cases) {
        FakeNodeGroup group(c.heights.size());
        for (std::size_t i = 0; i < c.heights.size(); ++i)
            group[i].on("GET", kStatusPath, FakeResponse::json(statusAtHeight(c.heights[i])));
        NodeManager manager(group.hosts(), group.port());
        manager.init({});
        awaitTask(manager.performFullScan());
        for (std::size_t i = 0; i < c.heights.size(); ++i) {
            const std::string url = manager.nodeUrlFor(group.hosts()[i]);
            for (const NodeModel& n : manager.nodes()) {
                if (n.url() == url) EXPECT_EQ(n.isLagging(), c.lagging[i]) << c.name << " " << i;
            }
        }
        EXPECT_FALSE(manager.activeNode()->isLagging()) << c.name;
    }
}
