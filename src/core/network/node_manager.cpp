#include "core/network/node_manager.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "core/config/constants.h"
#include "core/config/deployment_settings.h"

namespace lirma {

namespace {

// Best first: nodes being probed, then healthy, then online, then the quickest.
bool better(const NodeModel& a, const NodeModel& b) {
    // Each test decides only when the two nodes differ, so latency matters last: a healthy node at
    // 300 ms ranks before an unhealthy one at 20 ms.
    if (a.isChecking() != b.isChecking()) return a.isChecking();
    if (a.isHealthy() != b.isHealthy()) return a.isHealthy();
    if (a.isOnline() != b.isOnline()) return a.isOnline();
    return a.latencyMs() < b.latencyMs();
}

// A node of another chain answers, but its balances are not ours and every transaction sent
// through it fails. A status without any network name is taken to be ours.
bool onThisChain(const NodeStatus& status) {
    // The network name comes from the node's own status answer and must match the configured chain
    // id exactly.
    return status.network.empty() || status.network == constants::chainId;
}

}  // namespace

std::vector<std::string> NodeManager::defaultBuiltInEntries() {
    std::vector<std::string> entries;
    for (std::string_view host : deployment::kBuiltInNodeHosts) entries.emplace_back(host);
    return entries;
}

NodeManager::NodeManager(std::vector<std::string> builtInEntries, int port, QObject* parent)
    : QObject(parent), builtInEntries_(std::move(builtInEntries)), port_(port) {}

NodeManager::~NodeManager() = default;

std::string NodeManager::nodeUrlFor(const std::string& host) const {
    // Only IPv6 literals contain a colon; a URL needs them in square brackets, or their colons
    // would be confused with the one before the port.
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port_);
}

// A node counts as the user's own unless it uses proxy mode and its URL is exactly what its label
// would produce. A direct node, or one on another port, is therefore kept by a full scan.
bool NodeManager::isUserAdded(const NodeModel& node) const {
    return !(node.proxyMode() && node.url() == nodeUrlFor(node.label()));
}

// Compares complete URLs, so the same host on another port is not built in.
bool NodeManager::isBuiltIn(const std::string& url) const {
    return std::any_of(builtInEntries_.begin(), builtInEntries_.end(),
                       [&](const std::string& entry) { return nodeUrlFor(entry) == url; });
}

NodeModel NodeManager::newNode(const std::string& host, bool isChecking) const {
    return NodeModel(nodeUrlFor(host), host, true, 0, false, "", false, false, isChecking);
}

// Returns a copy, which stays valid when the list is sorted or replaced afterwards.
std::optional<NodeModel> NodeManager::activeNode() const {
    if (activeIndex_ < 0 || static_cast<std::size_t>(activeIndex_) >= nodes_.size()) {
        return std::nullopt;
    }
    return nodes_[static_cast<std::size_t>(activeIndex_)];
}

// The URL serves as a node's identity; addNode and the full scan both refuse a second entry with
// the same one.
std::optional<std::size_t> NodeManager::indexOf(const std::string& url) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].url() == url) return i;
    }
    return std::nullopt;
}

void NodeManager::connectToActive() {
    // Operations that already hold the old client finish on it.
    if (client_) client_->dispose();
    // With an empty list there is no client afterwards, so users of client_ must expect null.
    client_.reset();
    const auto active = activeNode();
    if (!active) return;
    client_ = std::make_shared<NodeClient>(active->url(), active->proxyMode(), deadlines_);
    // Errors counted against the previous connection must not weigh on the new one.
    errorCount_ = 0;
}

// A stored list replaces the built-in entries entirely; they are used only when nothing is stored.
// The first node becomes active, and nothing is probed or signalled here.
void NodeManager::init(std::vector<NodeModel> stored) {
    nodes_.clear();
    if (!stored.empty()) {
        nodes_ = std::move(stored);
    } else {
        for (const std::string& entry : builtInEntries_) nodes_.push_back(newNode(entry, false));
    }
    activeIndex_ = 0;
    connectToActive();
}

QCoro::Task<void> NodeManager::checkSingleNode(std::string url, bool proxyMode) {
    if (!indexOf(url)) co_return;
    QPointer<NodeManager> self(this);
    std::optional<NodeStatus> status;
    {
        auto probe = std::make_shared<NodeClient>(url, proxyMode, deadlines_);
        try {
            status = co_await probe->getNodeStatus();
        } catch (const std::exception&) {
        }
        probe->dispose();
    }
    if (!self) co_return;

    // The list may have been re-sorted, rebuilt or shortened while the probe was out.
    const auto index = indexOf(url);
    if (!index) co_return;
    NodeModel& node = nodes_[*index];
    if (status) {
        const bool healthy = !status->isSyncing && onThisChain(*status);
        node = node.copyWith(false, NodeChanges{.latencyMs = status->latencyMs,
                                                .isOnline = true,
                                                .isSyncing = status->isSyncing,
                                                .chainId = status->network,
                                                .isHealthy = healthy,
                                                .latestHeight = status->latestHeight,
                                                .isLagging = false});
        // A full scan counts the heights once every answer of its round is in: heard in the
        // middle of the round, the others may not have answered yet.
        if (!isScanning_) trackHeight(url, status->latestHeight);
    } else {
        node = node.copyWith(false, NodeChanges{.isOnline = false, .isHealthy = false});
    }
    judgeLag();
    const auto active = activeNode();
    sortAndFixActive(active ? std::optional<std::string>(active->url()) : std::nullopt);
    emit nodesUpdated();
}

std::optional<std::int64_t> NodeManager::highestHeight() const {
    std::vector<std::int64_t> heights;
    for (const NodeModel& node : nodes_) {
        const bool counts =
            node.isOnline() && (node.chainId().empty() || node.chainId() == constants::chainId);
        if (counts && node.latestHeight()) heights.push_back(*node.latestHeight());
    }
    if (heights.empty()) return std::nullopt;
    std::sort(heights.begin(), heights.end(), std::greater<>());
    // One node alone does not set the pace once three answer: a node that claims a height far
    // ahead would otherwise mark every honest node lagging and leave itself the only healthy one.
    return heights.size() >= 3 ? heights[1] : heights[0];
}

void NodeManager::trackHeight(const std::string& url, std::optional<std::int64_t> height) {
    HeightTrack& track = heights_[url];
    const std::optional<std::int64_t> highest = highestHeight();
    if (!height) {
        track = {};
        return;
    }
    if (track.height && *height <= *track.height) {
        // Still: it counts only while the others stand above it. Asked against where it stood,
        // not against how far the others moved since its last probe, so that the order in which
        // one round's answers come in changes the count by one probe at most.
        if (highest && *highest > *track.height) ++track.stillProbes;
    } else {
        track.stillProbes = 0;
    }
    track.height = height;
}

void NodeManager::judgeLag() {
    const std::optional<std::int64_t> highest = highestHeight();
    for (NodeModel& node : nodes_) {
        std::int64_t behind = 0;
        bool lagging = false;
        if (node.isOnline() && node.latestHeight() && highest) {
            behind = *highest - *node.latestHeight();
            const auto track = heights_.find(node.url());
            const bool stalled = track != heights_.end() &&
                                 track->second.stillProbes >= kStalledProbes && behind > 0;
            lagging = behind > kLagBlocks || stalled;
        }
        if (lagging == node.isLagging() && behind == node.blocksBehind()) continue;
        NodeChanges changes{.blocksBehind = behind, .isLagging = lagging};
        // A node that no longer lags is as healthy as its status made it.
        if (lagging) {
            changes.isHealthy = false;
        } else if (node.isLagging()) {
            changes.isHealthy = node.isOnline() && !node.isSyncing() &&
                                (node.chainId().empty() || node.chainId() == constants::chainId);
        }
        node = node.copyWith(node.isChecking(), std::move(changes));
    }
}

// Sorts, finds the active node again and leaves it for a healthy one if it is neither healthy nor
// being probed. Say A is active and unhealthy at 20 ms, B healthy at 80 and C healthy at 120: the
// order becomes B, C, A, the index first follows A to 2 and then moves to 0, and a client for B is
// made.
void NodeManager::sortAndFixActive(std::optional<std::string> activeUrl) {
    std::stable_sort(nodes_.begin(), nodes_.end(), better);
    if (activeUrl) {
        const auto index = indexOf(*activeUrl);
        activeIndex_ = index ? static_cast<int>(*index) : 0;
    }
    if (nodes_.empty()) return;
    if (static_cast<std::size_t>(activeIndex_) >= nodes_.size() || activeIndex_ < 0) {
        activeIndex_ = 0;
    }
    const NodeModel& active = nodes_[static_cast<std::size_t>(activeIndex_)];
    // A node under test is not judged yet; its own check calls this again when the result is in.
    if (active.isHealthy() || active.isChecking()) return;
    // The first healthy node in sorted order wins. If there is none, the active node and its
    // client stay as they are.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].isHealthy()) {
            activeIndex_ = static_cast<int>(i);
            connectToActive();
            return;
        }
    }
}

QCoro::Task<bool> NodeManager::checkActiveNode() {
    const auto active = activeNode();
    if (!active) co_return false;
    QPointer<NodeManager> self(this);
    nodes_[static_cast<std::size_t>(activeIndex_)] = active->copyWith(true);
    emit nodesUpdated();
    if (!self) co_return false;

    const std::string url = active->url();
    co_await checkSingleNode(url, active->proxyMode());
    if (!self) co_return false;
    const auto now = activeNode();
    co_return now && now->url() == url && now->isHealthy();
}

QCoro::Task<void> NodeManager::performFullScan() {
    if (isScanning_) co_return;
    isScanning_ = true;
    QPointer<NodeManager> self(this);
    const std::vector<NodeModel> before = nodes_;
    const auto activeBefore = activeNode();
    const RequestDeadlines deadlines = deadlines_;
    try {
        // The list stays as it is while participants are fetched: the screens keep showing it,
        // and the active client keeps serving.
        emit nodesUpdated();
        if (!self) co_return;

        std::vector<std::string> hosts;
        std::unordered_set<std::string> known;
        auto addHost = [&](const std::string& host) {
            if (known.insert(host).second) hosts.push_back(host);
        };
        const std::vector<std::string> entries = builtInEntries_;
        for (const std::string& entry : entries) addHost(entry);
        for (const std::string& entry : entries) {
            auto asker = std::make_shared<NodeClient>(nodeUrlFor(entry), true, deadlines);
            const std::vector<std::string> participants = co_await asker->fetchParticipantHosts();
            asker->dispose();
            if (!self) co_return;
            if (participants.empty()) continue;
            // At most NodeClient::kMaxParticipantHosts of them, already distinct.
            for (const std::string& host : participants) addHost(host);
            break;
        }

        // The user's own nodes and the active choice (as they are now: the user may have
        // changed them meanwhile) carry over with what was known of them.
        const auto chosen = activeNode();
        std::vector<NodeModel> next;
        std::unordered_set<std::string> urls;
        for (const std::string& host : hosts) {
            NodeModel node = newNode(host, true);
            if (urls.insert(node.url()).second) next.push_back(std::move(node));
        }
        for (const NodeModel& node : nodes_) {
            const bool keep = isUserAdded(node) || (chosen && chosen->url() == node.url());
            if (keep && urls.insert(node.url()).second) next.push_back(node.copyWith(true));
        }
        nodes_ = std::move(next);
        const auto chosenIndex = chosen ? indexOf(chosen->url()) : std::nullopt;
        activeIndex_ = chosenIndex ? static_cast<int>(*chosenIndex) : 0;
        emit nodesUpdated();
        if (!self) co_return;

        std::vector<NodeCheckTask> tasks;
        for (const NodeModel& node : nodes_) tasks.push_back({node.url(), node.proxyMode()});
        for (std::size_t start = 0; start < tasks.size(); start += kScanBatchSize) {
            const std::size_t end = std::min(tasks.size(), start + kScanBatchSize);
            // Tasks start running when created: the whole batch is in flight before the first
            // wait below.
            std::vector<QCoro::Task<void>> batch;
            for (std::size_t i = start; i < end; ++i) {
                batch.push_back(checkSingleNode(tasks[i].url, tasks[i].proxyMode));
            }
            for (auto& probe : batch) co_await probe;
            if (!self) co_return;
        }
        for (const NodeModel& node : nodes_) {
            if (node.isOnline()) trackHeight(node.url(), node.latestHeight());
        }
        judgeLag();

        const auto active = activeNode();
        sortAndFixActive(active ? std::optional<std::string>(active->url()) : std::nullopt);
        if (!nodes_.empty()) connectToActive();
        // Listeners of the final change see a finished scan.
        isScanning_ = false;
        emit nodesUpdated();
    } catch (...) {
        if (self) {
            nodes_ = before;
            const auto index = activeBefore ? indexOf(activeBefore->url()) : std::nullopt;
            activeIndex_ = index ? static_cast<int>(*index) : 0;
            connectToActive();
            isScanning_ = false;
            emit nodesUpdated();
        }
        throw;
    }
}

// An index outside the list is ignored. Choosing the node that is already active still replaces
// its client and clears the error count.
void NodeManager::setActive(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) return;
    activeIndex_ = index;
    connectToActive();
    emit changed();
}

// A known URL is silently ignored. A new node goes to the end, so the active index stays right; it
// is neither probed nor sorted here.
void NodeManager::addNode(NodeModel node) {
    if (indexOf(node.url())) return;
    nodes_.push_back(std::move(node));
    emit changed();
}

void NodeManager::removeNode(int index) {
    // The last node cannot be removed, so the list does not become empty this way.
    if (nodes_.size() <= 1) return;
    if (index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) return;
    nodes_.erase(nodes_.begin() + index);
    // Removing an earlier node shifts the active one down: with 3 active, removing 1 makes it 2.
    // If the active node itself goes, the index now names its successor, or wraps to 0 when it was
    // the last.
    if (index < activeIndex_) --activeIndex_;
    if (static_cast<std::size_t>(activeIndex_) >= nodes_.size()) activeIndex_ = 0;
    connectToActive();
    emit changed();
}

// Only errors in a row count, because one success starts the count again.
void NodeManager::reportSuccess() { errorCount_ = 0; }

void NodeManager::reportError() {
    ++errorCount_;
    // The switch comes with the error after the tolerated number: if that were 2, the third in a
    // row would cause it.
    if (errorCount_ > kToleratedErrors) switchToNext();
}

// Prefers the first healthy node other than the active one. With only one node there is nothing to
// switch to, so the client stays.
void NodeManager::switchToNext() {
    if (nodes_.size() <= 1) return;
    std::optional<std::size_t> candidate;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].isHealthy() && static_cast<int>(i) != activeIndex_) {
            candidate = i;
            break;
        }
    }
    // Without a healthy candidate it steps round the list, so repeated failures try every node in
    // turn: from index 4 of 5 nodes it goes to (4 + 1) % 5 = 0.
    activeIndex_ = candidate ? static_cast<int>(*candidate)
                             : (activeIndex_ + 1) % static_cast<int>(nodes_.size());
    connectToActive();
    emit changed();
}

}  // namespace lirma
