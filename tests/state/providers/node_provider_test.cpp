/*
 * Runs the node list notifier against seven fake HTTP nodes on loopback addresses and checks what
 * it publishes and what ends up in the store. A test first stores any nodes it needs and awaits
 * those writes, then reads the notifier through the provider container and calls load(). State
 * that load() sets itself is checked straight away; results of probes, scans and store writes
 * arrive later and are waited for. The fixture's NodeManager is handed to the notifier, so the
 * test and the list act on the same manager.
 */
#include "state/providers/node_provider.h"

#include <gtest/gtest.h>

#include "core/network/node_manager.h"
#include "state/first_frame_gate.h"
#include "support/event_wait.h"
#include "support/fake_node.h"
#include "support/state_fixture.h"

namespace lirma {
namespace {

using test::FakeNodeGroup;
using test::FakeResponse;

// Tests count on this body making a node healthy: it gives a network name and reports
// `catching_up` as false.
Json healthyStatus() {
    return {
        {"result",
         {{"node_info", {{"network", "lirma-mainnet"}}}, {"sync_info", {{"catching_up", false}}}}}};
}

// Indexes 0 to 5 in `group` are the built-in nodes, and index 6 is known only from the participant
// list. A list of 7 therefore shows that a scan added the discovered host, while 6 means built-in
// nodes alone.
class NodeListTest : public test::StateFixture {
protected:
    // Six built-in nodes on 127.0.0.1-6 and one more host (127.0.0.7) that the participant list
    // names; all answer their status healthily.
    void SetUp() override {
        StateFixture::SetUp();
        for (std::size_t i = 0; i < group.size(); ++i) {
            group[i].on("GET", "/chain-rpc/status", FakeResponse::json(healthyStatus()));
        }
        // The advertised URL has its own port and path. The first test wants all seven entries
        // healthy, so the discovered host must end up at an address where its fake answers.
        const std::string discovered = "http://" + group.hosts()[6] + ":5000/v1";
        // Only node 0 is given a participant list, which is why later tests replace and count this
        // request on `group[0]`.
        group[0].on("GET", "/v1/epochs/current/participants",
                    FakeResponse::json(
                        {{"active_participants",
                          {{"participants", Json::array({{{"inference_url", discovered}}})}}}}));
        const std::vector<std::string> hosts = group.hosts();
        std::vector<std::string> builtIns(hosts.begin(), hosts.begin() + 6);
        manager = std::make_shared<NodeManager>(builtIns, group.port());
    }

    std::string urlOf(int i) {
        return "http://" + group.hosts()[i] + ":" + std::to_string(group.port());
    }

    // Nothing is loaded yet when this returns, so a caller can subscribe or close the first-frame
    // gate before calling load().
    std::shared_ptr<NodesNotifier> notifier() {
        return container({nodeManagerProvider.overrideWithValue(manager)}).read(nodesProvider);
    }

    // The list loaded from a store holding nodes 1 and 2, node 1 active, once its probes settled;
    // null when they never do.
    std::shared_ptr<NodesNotifier> loadedWithTwoStoredNodes() {
        // Both writes are awaited before the notifier exists, so load() finds the nodes and the
        // active URL together.
        test::awaitTask(
            nodes->saveNodes({NodeModel(urlOf(1), "one", true), NodeModel(urlOf(2), "two", true)}));
        test::awaitTask(nodes->saveActiveUrl(urlOf(1)));
        auto list = notifier();
        list->load();
        // A fatal ASSERT works only in a function returning void, so a timeout is handed back as
        // null and the caller asserts on the pointer.
        if (!test::waitUntil([&] { return settled(list->state()); })) return nullptr;
        return list;
    }

    // An empty list does not count as settled, so a wait cannot end before anything was loaded.
    // The end of the scan alone is not enough either, because a listed node may still be checking.
    bool settled(const NodeState& s) {
        if (s.isScanning || s.nodes.empty()) return false;
        for (const auto& n : s.nodes) {
            if (n.isChecking()) return false;
        }
        return true;
    }

    FakeNodeGroup group{7};
    std::shared_ptr<NodeManager> manager;
};

TEST_F(NodeListTest, FirstStartPublishesTheBuiltInNodesThenScansAndStoresTheResult) {
    auto list = notifier();
    std::vector<NodeState> published;
    // Subscribing before load() matters: the first two states are published during that call.
    Subscription sub = list->listen([&](const NodeState& s) { published.push_back(s); });
    list->load();

    // This is an ASSERT because the checks below index `published[0]` and `published[1]`.
    ASSERT_GE(published.size(), 2u);
    EXPECT_EQ(published[0].nodes.size(), 6u);
    EXPECT_EQ(published[0].activeNode->url(), urlOf(0));
    // While the participants are fetched the built-in nodes stay listed, marked as scanning.
    EXPECT_TRUE(published[1].isScanning);
    EXPECT_EQ(list->state().nodes.size(), 6u);
    EXPECT_EQ(list->state().activeNode->url(), urlOf(0));
    EXPECT_TRUE(list->state().isScanning);

    // Six built-in nodes plus the discovered one make 7. The store is part of the condition
    // because the test also covers writing the scan's result, not just showing it.
    ASSERT_TRUE(
        test::waitUntil([&] { return nodes->loadNodes().size() == 7u && settled(list->state()); }));
    EXPECT_EQ(list->state().nodes.size(), 7u);
    for (const auto& n : list->state().nodes) EXPECT_TRUE(n.isHealthy());
    // An active URL is stored although nobody chose a node. Which one it is stays open here.
    EXPECT_TRUE(nodes->loadActiveUrl());
}

// Loaded while the first screen is built, the list is there at once and its probes and scan wait
// for that screen's first frame.
TEST_F(NodeListTest, ProbesAndScanWaitForTheFirstFrame) {
    auto list = notifier();
    // The gate has to be closed before load(), which with an open gate marks the list as scanning
    // before it returns.
    FirstFrameGate::close();
    list->load();
    EXPECT_EQ(list->state().nodes.size(), 6u);
    // A probe that wrongly ignored the gate gets 50 ms to reach a fake. The sum over all seven
    // nodes then catches it wherever it went.
    test::waitFor(50);
    std::size_t asked = 0;
    for (std::size_t i = 0; i < group.size(); ++i) asked += group[i].requests().size();
    EXPECT_EQ(asked, 0u);
    EXPECT_FALSE(list->state().isScanning);

    // Opening the gate starts the held-back work within the call, so the scanning flag is checked
    // without a wait.
    FirstFrameGate::open();
    EXPECT_TRUE(list->state().isScanning);
    ASSERT_TRUE(
        test::waitUntil([&] { return nodes->loadNodes().size() == 7u && settled(list->state()); }));
}

TEST_F(NodeListTest, AStoredActiveUrlThatIsGoneMakesTheFirstStoredNodeActive) {
    test::awaitTask(
        nodes->saveNodes({NodeModel(urlOf(2), "two", true), NodeModel(urlOf(3), "three", true)}));
    test::awaitTask(nodes->saveActiveUrl("http://gone:8000"));
    auto list = notifier();
    list->load();
    // The fallback stays inside the stored list: node 2 is its first entry, not built-in node 0.
    // It is chosen during load(), before any probe has answered.
    EXPECT_EQ(list->state().activeNode->url(), urlOf(2));
    ASSERT_TRUE(test::waitUntil([&] { return list->state().activeNode->isHealthy(); }));
}

TEST_F(NodeListTest, AHealthyStoredActiveNodeNeedsNoScan) {
    test::awaitTask(
        nodes->saveNodes({NodeModel(urlOf(1), "one", true), NodeModel(urlOf(4), "four", true)}));
    test::awaitTask(nodes->saveActiveUrl(urlOf(4)));
    auto list = notifier();
    list->load();
    EXPECT_EQ(list->state().activeNode->url(), urlOf(4));
    EXPECT_FALSE(list->state().isScanning);
    ASSERT_TRUE(test::waitUntil([&] {
        auto stored = nodes->loadNodes();
        return list->state().activeNode->isOnline() && !stored.empty() && stored[0].isHealthy();
    }));
    EXPECT_EQ(list->state().activeNode->url(), urlOf(4));
    EXPECT_EQ(nodes->loadActiveUrl(), urlOf(4));
    // Node 0 holds the participant list, so a count of zero there stands for "no discovery took
    // place".
    EXPECT_EQ(group[0].count("GET", "/v1/epochs/current/participants"), 0u);
    EXPECT_EQ(group[1].count("GET", "/chain-rpc/status"), 0u);  // only the active node probed
}

TEST_F(NodeListTest, SetActiveStoresTheUrlAndRemoveNodeStoresTheList) {
    test::awaitTask(
        nodes->saveNodes({NodeModel(urlOf(1), "one", true), NodeModel(urlOf(2), "two", true),
                          NodeModel(urlOf(3), "three", true)}));
    test::awaitTask(nodes->saveActiveUrl(urlOf(1)));
    auto list = notifier();
    list->load();
    ASSERT_TRUE(test::waitUntil([&] { return nodes->loadNodes()[0].isOnline(); }));
    // Another 50 ms let late writes from loading land before the snapshot, which must still equal
    // the stored list after setActive().
    test::waitFor(50);
    const auto storedBefore = nodes->loadNodes();

    // This is a position in the published list, not a host number, so the URL is read from that
    // same list.
    const int target = 2;
    const std::string targetUrl = list->state().nodes[target].url();
    list->setActive(target);
    ASSERT_TRUE(test::waitUntil([&] { return nodes->loadActiveUrl() == targetUrl; }));
    EXPECT_EQ(nodes->loadNodes(), storedBefore);

    // Removing entry 0 leaves 3 - 1 = 2 nodes and moves the active one from index 2 to index 1.
    // Its stored URL must not change, since the choice is kept by URL and not by position.
    list->removeNode(0);
    ASSERT_TRUE(test::waitUntil([&] { return nodes->loadNodes().size() == 2u; }));
    EXPECT_EQ(nodes->loadActiveUrl(), targetUrl);
    EXPECT_EQ(list->state().nodes.size(), 2u);
}

TEST_F(NodeListTest, AScanKeepsTheStoredListAndStaysBusyUntilItEnds) {
    auto list = loadedWithTwoStoredNodes();
    ASSERT_TRUE(list);
    const auto storedBefore = nodes->loadNodes();

    // The answer is held for 150 ms, so the check after 60 ms falls inside the scan. It must be
    // replaced before triggerHealthCheck() sends the request.
    group[0].on("GET", "/v1/epochs/current/participants",
                FakeResponse::json({{"active_participants", {{"participants", Json::array()}}}})
                    .after(std::chrono::milliseconds(150)));
    std::vector<bool> busy;
    Subscription sub = list->listen([&](const NodeState& s) { busy.push_back(s.isScanning); });
    list->triggerHealthCheck();
    test::waitFor(60);
    // Mid-scan the previous list stays, in memory and on disk.
    EXPECT_EQ(list->state().nodes.size(), 2u);
    EXPECT_EQ(nodes->loadNodes(), storedBefore);

    ASSERT_TRUE(test::waitUntil([&] { return settled(list->state()); }));
    ASSERT_FALSE(busy.empty());
    // Every state published before the last says "scanning": the busy indicator never drops early.
    for (std::size_t i = 0; i + 1 < busy.size(); ++i) EXPECT_TRUE(busy[i]) << "state " << i;
    EXPECT_FALSE(busy.back());
    // The participant list is empty and stored nodes 1 and 2 are themselves built in, so the
    // merged list has 6 entries, not 8.
    ASSERT_TRUE(test::waitUntil([&] { return nodes->loadNodes().size() == 6u; }));
}

TEST_F(NodeListTest, ARefreshDuringAScanStartsNoSecondScan) {
    // The 100 ms delay keeps the scan begun by load() running when triggerHealthCheck() asks for
    // another.
    group[0].on("GET", "/v1/epochs/current/participants",
                FakeResponse::json({{"active_participants", {{"participants", Json::array()}}}})
                    .after(std::chrono::milliseconds(100)));
    auto list = notifier();
    list->load();
    list->triggerHealthCheck();
    EXPECT_TRUE(list->state().isScanning);
    ASSERT_TRUE(test::waitUntil([&] { return settled(list->state()); }));
    EXPECT_EQ(group[0].count("GET", "/v1/epochs/current/participants"), 1u);
}

// A failover after repeated errors is the manager's own decision: the node bar and the store
// follow it at once, not at the next probe.
TEST_F(NodeListTest, AFailoverIsPublishedAndStored) {
    auto list = loadedWithTwoStoredNodes();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->state().activeNode->url(), urlOf(1));
    std::vector<std::string> shown;
    Subscription sub = list->listen([&](const NodeState& s) {
        if (s.activeNode) shown.push_back(s.activeNode->url());
    });

    // The third report in a row makes the manager leave node 1 for node 2. The list must follow
    // within that call, so its state is compared without waiting.
    for (int i = 0; i < 3; ++i) manager->reportError();
    ASSERT_EQ(manager->activeNode()->url(), urlOf(2));
    EXPECT_EQ(list->state().activeNode->url(), urlOf(2));
    // Exactly one entry is expected: the first two reports publish no active node, and the
    // failover is published once.
    EXPECT_EQ(shown, std::vector<std::string>{urlOf(2)});
    EXPECT_TRUE(test::waitUntil([&] { return nodes->loadActiveUrl() == urlOf(2); }));
}

// A refresh rebuilds the discovered part of the list only: the node the user added and the
// node the user chose stay, in memory and in the store.
TEST_F(NodeListTest, ARefreshKeepsTheUsersNodeAndChoice) {
    auto list = loadedWithTwoStoredNodes();
    ASSERT_TRUE(list);

    const std::string mine = "http://127.0.0.9:1";  // nothing listens there
    // The entries fail in different ways: a foreign scheme, no scheme, no host, no host before a
    // path, a query string, and a script URL. Each is dropped without an exception, so adding the
    // valid node gives 2 + 1 = 3.
    for (const char* invalid : {"ftp://127.0.0.9:1", "127.0.0.9:8000", "http://", "https:///x",
                                "http://127.0.0.9:1/?q=1", "javascript:alert(1)"}) {
        list->addNode(NodeModel(invalid, "bad"));
    }
    list->addNode(NodeModel(mine, "Custom Node", false));
    EXPECT_EQ(list->state().nodes.size(), 3u);
    const auto two = std::find_if(list->state().nodes.begin(), list->state().nodes.end(),
                                  [&](const NodeModel& n) { return n.url() == urlOf(2); });
    // setActive() takes an index, so the iterator is converted at once, before a new state can
    // replace the list it points into.
    list->setActive(static_cast<int>(two - list->state().nodes.begin()));

    list->triggerHealthCheck();
    // Six built-in nodes, the discovered one and the user's own make 8. Settling includes the
    // probe of the user's node, where nothing answers.
    ASSERT_TRUE(test::waitUntil([&] {
        return settled(list->state()) && nodes->loadNodes().size() == 8u &&
               nodes->loadActiveUrl() == urlOf(2);
    }));
    EXPECT_EQ(list->state().activeNode->url(), urlOf(2));
    const auto stored = nodes->loadNodes();
    const auto kept = std::find_if(stored.begin(), stored.end(),
                                   [&](const NodeModel& n) { return n.url() == mine; });
    // `kept` is dereferenced below, so a missing node has to stop the test here.
    ASSERT_NE(kept, stored.end());
    EXPECT_EQ(kept->label(), "Custom Node");
    // The user's node stays in the stored list even though its probe failed.
    EXPECT_FALSE(kept->isOnline());

    // Plain http is called out for every node but the built-in ones.
    EXPECT_TRUE(list->needsUnencryptedNote(*kept));
    // Nodes 6 and 0 share scheme and port. Only node 0 is on the manager's built-in list, and that
    // decides the result.
    EXPECT_TRUE(list->needsUnencryptedNote(NodeModel(urlOf(6), group.hosts()[6])));
    EXPECT_FALSE(list->needsUnencryptedNote(NodeModel(urlOf(0), group.hosts()[0])));
    EXPECT_FALSE(list->needsUnencryptedNote(NodeModel("https://127.0.0.9:1", "tls")));
}

}  // namespace
}  // namespace lirma
