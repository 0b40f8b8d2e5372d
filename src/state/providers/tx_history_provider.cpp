/*
 * Loads the merged transaction history of one address round by round, publishes each step to the
 * screens and exports the whole as CSV. Construction starts a refresh, which resets the paging
 * state and runs the first round; later rounds come from loadMore, or from loadAll, which repeats
 * them until the searches are complete. They share loadNextPages, which starts the requests
 * together and merges the answers into `pages_`, from which publish builds the state. `busy_` lets
 * one load at a time change `pages_`. After a wait, the alive token is checked before members are
 * touched.
 */
#include "state/providers/tx_history_provider.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/log_categories.h"
#include "core/network/node_client.h"
#include "core/network/node_manager.h"
#include "data/models/tx_history_csv.h"
#include "data/repositories/chain_queries.h"
#include "state/providers/node_provider.h"

namespace lirma {

namespace {

// Shared by loadMore and loadAll, so a failed page reads the same on screen whichever of them
// asked for it.
std::string olderFailed(const std::string& failure) {
    return QCoreApplication::translate("History", "Could not load older transactions: %1")
        .arg(QString::fromStdString(failure))
        .toStdString();
}

}  // namespace

// `pages_` is built from the member `address_`, since the parameter has been moved from by then;
// this relies on `address_` being declared before `pages_`.
TxHistoryNotifier::TxHistoryNotifier(std::shared_ptr<NodeManager> manager, std::string address)
    : StateNotifier(AsyncValue<TxHistory>::loading()),
      manager_(std::move(manager)),
      address_(std::move(address)),
      pages_(address_) {
    startDetached(nullptr, refresh(), lcState(), "history refresh");
}

// Replaces the whole state with a snapshot of `pages_`, so passing no error also clears one shown
// earlier.
void TxHistoryNotifier::publish(std::optional<std::string> pageError, bool loadingMore) {
    TxHistory history;
    history.items = pages_.shown();
    history.hasMore = !pages_.complete();
    history.loadingMore = loadingMore;
    history.pageError = std::move(pageError);
    setState(AsyncValue<TxHistory>::data(std::move(history)));
}

QCoro::Task<std::optional<std::string>> TxHistoryNotifier::loadNextPages() {
    const auto token = aliveToken();
    auto client = manager_->client();
    if (!client)
        co_return QCoreApplication::translate("History", "No node is available").toStdString();
    // A round counts only once there is a client: the return above leaves `rounds_` alone, so the
    // next real round is still treated as the first.
    const bool first = rounds_ == 0;
    ++rounds_;
    // Every page of the round starts before the first wait, so their requests run at once.
    const auto wanted = pages_.nextPages();
    std::vector<QCoro::Task<TxSearchPage>> requests;
    requests.reserve(wanted.size());
    for (const auto& [query, offset] : wanted) {
        requests.push_back(chain::searchPage(client, query, address_, offset));
    }
    std::optional<std::string> failure;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        std::optional<TxSearchPage> page;
        std::string error;
        try {
            page = co_await std::move(requests[i]);
        } catch (...) {
            error = errorText(std::current_exception());
        }
        // Every request is awaited even once the holder is gone, so none is left running.
        if (!token.alive()) continue;
        if (page) {
            pages_.addPage(wanted[i].first, std::move(*page));
        } else if (first) {
            // As with a single search: a kind the node cannot answer is left out.
            qCWarning(lcState) << "history search failed:" << QString::fromStdString(error);
            pages_.endSearch(wanted[i].first);
        } else if (!failure) {
            // Only the first failure text is kept, but the round goes on: if the second of three
            // pages fails, the first and third are still added. The failed search is not ended, so
            // its page stays due.
            failure = error;
        }
    }
    if (!token.alive()) co_return std::nullopt;
    // After round 400 the searches that still have pages are ended, which also lets the loop in
    // loadAll stop.
    if (rounds_ >= kMaxPagesPerSearch) {
        for (const auto& [query, offset] : pages_.nextPages()) pages_.endSearch(query);
    }
    co_return failure;
}

QCoro::Task<> TxHistoryNotifier::refresh() {
    const auto token = aliveToken();
    if (!manager_->client()) {
        // Without a node the history is shown as empty, not as an error.
        setState(AsyncValue<TxHistory>::data({}));
        co_return;
    }
    if (busy_) co_return;
    busy_ = true;
    // Safe to replace only because `busy_` was false: a running round would otherwise add its old
    // pages to the new object. Resetting `rounds_` makes the next round a first one again.
    pages_ = TxHistoryPages(address_);
    rounds_ = 0;
    setState(AsyncValue<TxHistory>::loading());
    std::optional<std::string> failure = co_await loadNextPages();
    if (!token.alive()) co_return;
    // Cleared before publishing, because listeners run inside publish and a loadMore called from
    // one would otherwise be ignored.
    busy_ = false;
    publish(std::move(failure), false);
}

QCoro::Task<> TxHistoryNotifier::loadMore() {
    const auto token = aliveToken();
    if (busy_ || pages_.complete() || !state().hasValue()) co_return;
    busy_ = true;
    publish(std::nullopt, true);
    std::optional<std::string> failure = co_await loadNextPages();
    if (!token.alive()) co_return;
    busy_ = false;
    if (failure) failure = olderFailed(*failure);
    publish(std::move(failure), false);
}

QCoro::Task<TxHistoryNotifier::History> TxHistoryNotifier::loadAll() {
    const auto token = aliveToken();
    // If refresh read page one and the longest search has three pages, this runs twice. The flag
    // is released between rounds, so a listener can start another load during publish; the loop
    // then stops.
    while (!busy_ && !pages_.complete() && state().hasValue()) {
        busy_ = true;
        publish(std::nullopt, true);
        std::optional<std::string> failure = co_await loadNextPages();
        if (!token.alive()) throw LirmaException("The history was closed");
        busy_ = false;
        if (failure) {
            publish(olderFailed(*failure), false);
            throw LirmaException(
                QCoreApplication::translate("History", "Could not load the whole history: %1")
                    .arg(QString::fromStdString(*failure))
                    .toStdString());
        }
        publish(std::nullopt, false);
    }
    // The loop also ends when another load holds `busy_` or the state has no value, so
    // completeness is checked again rather than returning a partial list.
    if (busy_ || !pages_.complete())
        throw LirmaException(
            QCoreApplication::translate("History", "The history is still loading").toStdString());
    co_return pages_.shown();
}

QCoro::Task<std::size_t> TxHistoryNotifier::exportCsv(std::string path) {
    // Copied before the wait, so the lines after it do not need the holder.
    const std::string address = address_;
    const History all = co_await loadAll();
    const std::string csv = TxHistoryCsv::write(all, address);
    // Written beside the target and moved over it: a failure halfway leaves the old file.
    QSaveFile file(QString::fromStdString(path));
    // Always throws; the error text is read at the moment of the call, so one lambda serves open,
    // write and commit.
    const auto fail = [&] {
        throw LirmaException(QCoreApplication::translate("History", "Could not write %1: %2")
                                 .arg(QString::fromStdString(path), file.errorString())
                                 .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail();
    // A short write counts as a failure too, not just the -1 of an error.
    if (file.write(csv.data(), static_cast<qint64>(csv.size())) !=
        static_cast<qint64>(csv.size())) {
        file.cancelWriting();
        fail();
    }
    if (!file.commit()) fail();
    co_return all.size();
}

const ProviderFamily<TxHistoryNotifier> txHistoryProvider{
    "txHistoryProvider", [](Ref& ref, const std::string& address) {
        return std::make_shared<TxHistoryNotifier>(ref.read(nodeManagerProvider), address);
    }};

}  // namespace lirma
