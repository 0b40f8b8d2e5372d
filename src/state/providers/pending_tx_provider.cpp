#include "state/providers/pending_tx_provider.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/log_categories.h"
#include "core/network/node_manager.h"
#include "data/models/json_read.h"
#include "data/repositories/pending_tx_repository.h"
#include "data/repositories/wallet_repository.h"
#include "state/providers/collateral_provider.h"
#include "state/providers/governance_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/unjail_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

std::vector<PendingTxModel> PendingTxsState::pendingOf(const std::string& address) const {
    std::vector<PendingTxModel> out;
    for (const PendingTxModel& record : pending) {
        if (record.address == address) out.push_back(record);
    }
    return out;
}

PendingTxTracker::PendingTxTracker(std::shared_ptr<PendingTxRepository> repository,
                                   std::shared_ptr<NodeManager> manager,
                                   ProviderContainer* container, PendingTxTiming timing,
                                   Clock clock)
    : StateNotifier(PendingTxsState{}),
      repository_(std::move(repository)),
      manager_(std::move(manager)),
      container_(container),
      timing_(timing),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })),
      timer_(std::make_unique<QTimer>()),
      publishSoon_(std::make_unique<QTimer>()) {
    timer_->setInterval(static_cast<int>(timing_.pollInterval.count()));
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        startDetached(nullptr, checkNow(), lcState(), "pending transaction check");
    });
    publishSoon_->setSingleShot(true);
    publishSoon_->setInterval(20);
    QObject::connect(publishSoon_.get(), &QTimer::timeout, [this] { setState(current_); });
    current_.pending = repository_->all();
    if (!current_.pending.empty()) {
        qCInfo(lcState) << "Following" << current_.pending.size()
                        << "transaction(s) left pending by the last run";
    }
    setState(current_);
    schedule();
}

PendingTxTracker::~PendingTxTracker() = default;

void PendingTxTracker::onDispose() {
    timer_->stop();
    publishSoon_->stop();
}

void PendingTxTracker::publish() {
    publishSoon_->stop();
    setState(current_);
}

void PendingTxTracker::schedule() {
    if (!mounted()) return;
    if (current_.pending.empty()) {
        timer_->stop();
    } else if (!timer_->isActive()) {
        timer_->start();
    }
}

std::optional<std::uint64_t> PendingTxTracker::highestPendingSequence(const std::string& address) {
    std::optional<std::uint64_t> highest;
    if (auto it = includedFloor_.find(address); it != includedFloor_.end()) highest = it->second;
    for (const PendingTxModel& record : current_.pending) {
        if (record.address != address) continue;
        if (!highest || record.sequence > *highest) highest = record.sequence;
    }
    return highest;
}

bool PendingTxTracker::holdsSequence(const std::string& address, std::uint64_t sequence) {
    return std::any_of(
        current_.pending.begin(), current_.pending.end(),
        [&](const PendingTxModel& r) { return r.address == address && r.sequence == sequence; });
}

void PendingTxTracker::prepare(const std::string&) { repository_->warm(); }

void PendingTxTracker::recordSigned(const SignedTxFacts& facts) {
    PendingTxModel record;
    record.hash = facts.hash;
    record.address = facts.address;
    record.accountNumber = facts.accountNumber;
    record.sequence = facts.sequence;
    record.kind = facts.kind;
    record.amountNlirma = facts.amountNlirma;
    record.counterparty = facts.counterparty;
    record.memo = facts.memo;
    record.createdAtMs = clock_();
    // On disk first: a record that cannot be kept stops the send.
    repository_->put(record);
    std::erase_if(current_.pending, [&](const PendingTxModel& r) { return r.hash == record.hash; });
    current_.pending.push_back(std::move(record));
    current_.ended.erase(facts.hash);
    // Screens hear of it once the broadcast is on its way: their updates are not the send's.
    if (mounted() && !publishSoon_->isActive()) publishSoon_->start();
    schedule();
}

void PendingTxTracker::recordRefused(const std::string& hash) {
    try {
        repository_->remove(hash);
    } catch (const std::exception& error) {
        // Left on disk it is followed again after a restart and ends as dropped then.
        qCWarning(lcState) << "A refused transaction's record could not be removed:"
                           << error.what();
    }
    std::erase_if(current_.pending, [&](const PendingTxModel& r) { return r.hash == hash; });
    publish();
    schedule();
}

void PendingTxTracker::end(const PendingTxModel& record, PendingTxEnd how) {
    try {
        repository_->remove(record.hash);
    } catch (const std::exception& error) {
        qCWarning(lcState) << "A settled transaction's record could not be removed:"
                           << error.what();
    }
    if (how.kind == PendingTxEnd::Kind::included) {
        std::uint64_t& floor = includedFloor_[record.address];
        floor = std::max(floor, record.sequence);
    }
    qCInfo(lcState) << "Transaction" << QString::fromStdString(record.hash)
                    << (how.kind == PendingTxEnd::Kind::included ? "included at height" : "dropped")
                    << how.result.height;
    // Stale views first: a listener that reads them on this state then meets fresh holders.
    if (how.kind == PendingTxEnd::Kind::included && container_)
        invalidateAfterInclusion(*container_, record);
    firstHeight_.erase(record.hash);
    std::erase_if(current_.pending, [&](const PendingTxModel& r) { return r.hash == record.hash; });
    current_.ended[record.hash] = std::move(how);
    publish();
    schedule();
}

namespace {

// What the nodes said of one hash: whether any answered, what was found, and which node.
struct Lookup {
    bool answered = false;
    std::optional<BroadcastResult> found;
    std::shared_ptr<NodeClient> client;  // the node that answered (or found it)
};

// The answer of the first node that gives one about `hash`, in the order given.
QCoro::Task<Lookup> lookUp(std::vector<std::shared_ptr<NodeClient>> clients, std::string hash) {
    for (const std::shared_ptr<NodeClient>& client : clients) {
        try {
            std::optional<BroadcastResult> found = co_await client->findTx(hash);
            co_return Lookup{true, std::move(found), client};
        } catch (const std::exception&) {
        }
    }
    co_return Lookup{};
}

// Every node asked in turn until one has `hash`: one node without the transaction in its index
// must not make it look gone.
QCoro::Task<Lookup> lookUpOnEvery(std::vector<std::shared_ptr<NodeClient>> clients,
                                  std::string hash) {
    Lookup all;
    for (const std::shared_ptr<NodeClient>& client : clients) {
        std::vector<std::shared_ptr<NodeClient>> only(1, client);
        Lookup one = co_await lookUp(std::move(only), hash);
        all.answered = all.answered || one.answered;
        if (one.found) co_return one;
    }
    co_return all;
}

}  // namespace

QCoro::Task<> PendingTxTracker::checkNow() {
    if (checking_ || current_.pending.empty() || !manager_) co_return;
    checking_ = true;
    const auto token = aliveToken();
    // However the round ends, a live tracker may start the next one.
    struct RoundEnd {
        AliveToken token;
        bool& checking;
        ~RoundEnd() {
            if (token.alive()) checking = false;
        }
    } roundEnd{token, checking_};
    const std::vector<PendingTxModel> records = current_.pending;
    const std::vector<std::shared_ptr<NodeClient>> clients = lookUpOrder();

    for (const PendingTxModel& record : records) {
        Lookup first = co_await lookUp(clients, record.hash);
        if (!token.alive()) co_return;
        const bool stillOpen =
            std::any_of(current_.pending.begin(), current_.pending.end(),
                        [&](const PendingTxModel& r) { return r.hash == record.hash; });
        if (!stillOpen || !first.answered) continue;
        if (first.found) {
            end(record, PendingTxEnd{PendingTxEnd::Kind::included, std::move(*first.found)});
            continue;
        }
        // Not known to that node. Its committed sequence says whether it can still come; the
        // look-up is asked again after it, because a block committed between the two would
        // otherwise make an included transaction look dropped.
        const std::optional<bool> mayCome = co_await mayStillCome(record, first.client);
        if (!token.alive()) co_return;
        if (mayCome.value_or(true)) continue;
        // Dropped is the one verdict that allows sending again: every node that answers is
        // asked, so that one node without the transaction in its index cannot cause a second
        // payment. The node that said "not known" first.
        std::vector<std::shared_ptr<NodeClient>> confirming{first.client};
        for (const auto& client : clients) {
            if (client != first.client) confirming.push_back(client);
        }
        Lookup again = co_await lookUpOnEvery(std::move(confirming), record.hash);
        if (!token.alive()) co_return;
        if (!again.answered) continue;
        if (again.found) {
            end(record, PendingTxEnd{PendingTxEnd::Kind::included, std::move(*again.found)});
            continue;
        }
        BroadcastResult gone;
        gone.txhash = record.hash;
        end(record, PendingTxEnd{PendingTxEnd::Kind::dropped, gone});
    }
}

std::vector<std::shared_ptr<NodeClient>> PendingTxTracker::lookUpOrder() const {
    std::vector<std::shared_ptr<NodeClient>> clients;
    if (auto active = manager_->client()) clients.push_back(active);
    const std::optional<NodeModel> activeNode = manager_->activeNode();
    for (const NodeModel& node : manager_->nodes()) {
        // A node behind the others would only say "not known" of what is in a block.
        if (!node.isOnline() || node.isLagging() || (activeNode && node.url() == activeNode->url()))
            continue;
        clients.push_back(std::make_shared<NodeClient>(node.url(), node.proxyMode(),
                                                       manager_->requestDeadlines()));
    }
    return clients;
}

QCoro::Task<std::optional<bool>> PendingTxTracker::mayStillCome(
    PendingTxModel record, std::shared_ptr<NodeClient> client) {
    const auto token = aliveToken();
    std::optional<AccountInfo> account;
    try {
        account = co_await client->getAccountInfo(record.address);
    } catch (const std::exception&) {
    }
    if (!token.alive() || !account) co_return std::nullopt;
    // Its sequence used by another transaction: it cannot come any more.
    if (account->sequence > record.sequence) co_return false;
    // Still free: it may be waiting in a mempool. Long enough, in time and in blocks?
    std::optional<std::int64_t> height;
    try {
        height = (co_await client->getNodeStatus()).latestHeight;
    } catch (const std::exception&) {
    }
    if (!token.alive()) co_return std::nullopt;
    bool enoughBlocks = true;
    if (height) {
        auto seen = firstHeight_.find(record.hash);
        if (seen == firstHeight_.end()) {
            firstHeight_[record.hash] = *height;
            enoughBlocks = false;
        } else {
            enoughBlocks = *height - seen->second >= timing_.dropAfterBlocks;
        }
    }
    const bool waitedLongEnough =
        enoughBlocks && clock_() - record.createdAtMs > timing_.dropAfter.count();
    co_return !waitedLongEnough;
}

namespace {
Amount amountOf(const PendingTxModel& record) {
    return jsonread::parseAmount(record.amountNlirma).value_or(Amount(0));
}
}  // namespace

Amount pendingOutgoing(const PendingTxsState& tracked, const std::string& address) {
    Amount total = 0;
    for (const PendingTxModel& record : tracked.pending) {
        if (record.address != address) continue;
        if (record.kind == "send" || record.kind == "deposit") total += amountOf(record);
    }
    return total;
}

std::vector<TxHistoryItem> pendingHistoryItems(const PendingTxsState& tracked,
                                               const std::string& address) {
    std::vector<TxHistoryItem> items;
    for (const PendingTxModel& record : tracked.pending) {
        if (record.address != address) continue;
        TxHistoryItem item;
        item.txhash = record.hash;
        item.from = record.address;
        item.to = record.counterparty;
        item.amount = amountOf(record);
        item.timestamp = QDateTime::fromMSecsSinceEpoch(record.createdAtMs);
        item.memo = record.memo;
        item.pending = true;
        if (record.kind == "vote") {
            item.type = TxType::vote;
        } else if (record.kind == "unjail") {
            item.type = TxType::unjail;
            item.to.clear();
        } else if (record.kind == "grant") {
            item.type = TxType::grantPermissions;
        } else if (record.kind == "deposit") {
            item.type = TxType::collateralDeposit;
        } else if (record.kind == "withdraw") {
            item.type = TxType::collateralWithdraw;
        } else {
            item.type = TxType::send;
        }
        items.push_back(std::move(item));
    }
    std::reverse(items.begin(), items.end());
    return items;
}

void invalidateAfterInclusion(ProviderContainer& container, const PendingTxModel& record) {
    invalidateAccountViews(container, record.address);
    if (record.kind == "send" && !record.counterparty.empty()) {
        // The recipient's views change too when it is one of this device's wallets.
        invalidateAccountViews(container, record.counterparty);
    } else if (record.kind == "vote") {
        container.invalidate(proposalDetailProvider(record.counterparty));
        container.invalidate(proposalsProvider);
    } else if (record.kind == "unjail") {
        container.invalidate(validatorJailedProvider(record.address));
    } else if (record.kind == "deposit" || record.kind == "withdraw") {
        container.invalidate(collateralProvider(record.address));
    }
}

const Provider<PendingTxRepository> pendingTxRepositoryProvider{
    "pendingTxRepositoryProvider", [](Ref& ref) {
        std::shared_ptr<BoxStore> store;
        try {
            store = ref.read(walletRepositoryProvider)->store();
        } catch (const LirmaException&) {
            // No wallet store (a test of the holders alone): nothing to keep across runs.
        }
        return std::make_shared<PendingTxRepository>(std::move(store));
    }};

const Provider<PendingTxTiming> pendingTxTimingProvider{
    "pendingTxTimingProvider", [](Ref&) { return std::make_shared<PendingTxTiming>(); }};

const Provider<PendingTxTracker> pendingTxTrackerProvider{
    "pendingTxTrackerProvider", [](Ref& ref) {
        return std::make_shared<PendingTxTracker>(ref.read(pendingTxRepositoryProvider),
                                                  ref.read(nodeManagerProvider), &ref.container(),
                                                  *ref.read(pendingTxTimingProvider));
    }};

}  // namespace lirma
