#pragma once

#include <QObject>
#include "core/task.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/node_client.h"
#include "core/network/node_model.h"

namespace lirma {

// One node to probe during a full scan.
struct NodeCheckTask {
    std::string url;
    bool proxyMode = true;
};

// The list of known nodes, best first, and the client of the active one.
//
// Health comes from status probes: a node is online when its status answers and healthy when it
// is online, not catching up, and on this chain (a node that reports another network is a peer
// of another chain and is kept online but unhealthy; a status without any network counts as
// this chain). After every probe the list is re-sorted (nodes being probed, then healthy, then
// online, then by latency) and an unhealthy active node gives way to the first healthy one.
//
// A node that lags is never healthy, so it is not made active while a healthy node exists: one
// more than kLagBlocks blocks behind the highest latest-block height among the online nodes of
// this chain, or one whose height has stayed the same over kStalledProbes probes while that
// highest height stood above it. Every probe re-judges every node against the new
// highest height. Once three or more nodes give a height, the highest is the second-highest
// they give: a single node cannot claim a far-off height and so put every other node aside.
//
// Chain operations that go through `client()` report their outcome; the third consecutive error
// switches to another node. Every change of the active node creates a fresh client and resets
// the error count. A client handed out earlier stays usable for the operation that holds it.
//
// A full scan always ends: every request it makes is bounded by the probe deadline, so a node
// that hangs or trickles is marked offline when its deadline passes. It keeps what the user
// chose: nodes the user added and the active node stay in the list (probed like the others),
// and the active node stays active while it is healthy. Until the new list is known the old
// one stays in place, and a scan that fails puts it back.
//
// The list is followed through two signals:
// - `nodesUpdated` is emitted after each probe and at the steps of a full scan (the node list
//   state publishes and persists on it);
// - `changed` is emitted by setActive, addNode, removeNode and a failover switch.
//
// Everything runs on the event loop of the thread that owns the manager. Probes find their node
// again by URL after every wait, so concurrent probes, scans and removals do not disturb each
// other, and a manager destroyed mid-probe is never touched again.
class NodeManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 8000;
    static constexpr std::size_t kScanBatchSize = 10;
    // Consecutive errors tolerated; the next one switches nodes.
    static constexpr int kToleratedErrors = 2;
    static constexpr std::int64_t kLagBlocks = 25;
    static constexpr int kStalledProbes = 3;

    // The six deployment entries (host names or addresses), in their fixed order.
    static std::vector<std::string> defaultBuiltInEntries();

    explicit NodeManager(std::vector<std::string> builtInEntries = defaultBuiltInEntries(),
                         int port = kDefaultPort, QObject* parent = nullptr);
    ~NodeManager() override;

    // Takes the stored list in its order, or the built-in nodes when it is empty, and connects
    // to the first node.
    void init(std::vector<NodeModel> stored);

    std::vector<NodeModel> nodes() const { return nodes_; }
    std::optional<NodeModel> activeNode() const;
    // The active node's client; null before init or with an empty list.
    std::shared_ptr<NodeClient> client() const { return client_; }
    int errorCount() const { return errorCount_; }
    bool isScanning() const { return isScanning_; }

    // Probes the active node; true when it is still the active node and healthy afterwards.
    QCoro::Task<bool> checkActiveNode();
    // Rebuilds the list from the built-in entries, the participants named by the first built-in
    // node that names any, the nodes the user added and the active node, then probes every
    // node, ten at a time. A scan asked for while one runs returns at once.
    QCoro::Task<void> performFullScan();

    void setActive(int index);
    // Appends a node whose URL is not in the list yet (it is not probed).
    void addNode(NodeModel node);
    // Removes a node unless it is the last one; the active node stays the same node when it can.
    void removeNode(int index);

    void reportSuccess();
    void reportError();

    // Re-sorts the list best first; then, with `activeUrl`, follows that node to its new
    // position (the first node when it is gone). An active node that is neither healthy nor being
    // probed gives way to the first healthy node, if any.
    void sortAndFixActive(std::optional<std::string> activeUrl);

    const std::vector<std::string>& builtInEntries() const { return builtInEntries_; }
    int port() const { return port_; }
    // "http://" + host + ":" + port: how built-in and discovered nodes are reached (an IPv6
    // address goes in brackets).
    std::string nodeUrlFor(const std::string& host) const;
    // Whether a scan could have made this node from its label: anything else the user added.
    bool isUserAdded(const NodeModel& node) const;
    // Whether the node is one of the built-in entries.
    bool isBuiltIn(const std::string& url) const;

    // The bounds of every request the manager and its clients make; tests shorten them.
    void setRequestDeadlines(RequestDeadlines deadlines) { deadlines_ = deadlines; }
    const RequestDeadlines& requestDeadlines() const { return deadlines_; }

signals:
    void changed();
    void nodesUpdated();

private:
    void connectToActive();
    QCoro::Task<void> checkSingleNode(std::string url, bool proxyMode);
    void switchToNext();
    std::optional<std::size_t> indexOf(const std::string& url) const;
    NodeModel newNode(const std::string& host, bool isChecking) const;
    std::optional<std::int64_t> highestHeight() const;
    // After a probe of `url`: how its height moved against the others, then every node's lag.
    void trackHeight(const std::string& url, std::optional<std::int64_t> height);
    void judgeLag();

    // What the probes saw of a node's height: its last height, and how many probes in a row
    // found it still while the highest height stood above it.
    struct HeightTrack {
        std::optional<std::int64_t> height;
        int stillProbes = 0;
    };
    std::map<std::string, HeightTrack> heights_;

    std::vector<std::string> builtInEntries_;
    int port_;
    std::vector<NodeModel> nodes_;
    int activeIndex_ = 0;
    int errorCount_ = 0;
    std::shared_ptr<NodeClient> client_;
    bool isScanning_ = false;
    RequestDeadlines deadlines_;
};

}  // namespace lirma
