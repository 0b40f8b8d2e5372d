#pragma once

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/tx_history_model.h"
#include "data/models/tx_history_pages.h"
#include "state/async_value.h"
#include "state/provider_container.h"

namespace lirma {

class NodeManager;

// What the history screens show: the entries loaded so far and where paging stands.
struct TxHistory {
    std::vector<TxHistoryItem> items;
    // Older entries can be loaded.
    bool hasMore = false;
    bool loadingMore = false;
    // Why the last "load more" failed; the entries shown stay as they were.
    std::optional<std::string> pageError;
};

// The merged history of one address from the active node's nine searches, a page of each at a
// time. Refreshes once when created; invalidate its provider member to refresh again.
class TxHistoryNotifier : public StateNotifier<AsyncValue<TxHistory>> {
public:
    using History = std::vector<TxHistoryItem>;

    // At most this many pages of one search are read: an answer that never ends is cut off.
    static constexpr std::size_t kMaxPagesPerSearch = 400;

    TxHistoryNotifier(std::shared_ptr<NodeManager> manager, std::string address);

    // The first page of every search. A search whose first page fails contributes nothing.
    QCoro::Task<> refresh();
    // The next page of every search that has more; ignored while loading. A page that fails
    // keeps what is shown, says so in `pageError`, and is asked again by the next call.
    QCoro::Task<> loadMore();
    // Every page (for an export): the complete history, or a failure when a page fails.
    QCoro::Task<History> loadAll();
    // The complete history as CSV (TxHistoryCsv) in the file at `path`, replaced whole or left
    // as it was: fails with a text naming the file when it cannot be written, or when a page
    // cannot be loaded. Gives the number of entries written.
    QCoro::Task<std::size_t> exportCsv(std::string path);

    const std::string& address() const { return address_; }

private:
    // One round of next pages; the failure text of the first page that failed.
    QCoro::Task<std::optional<std::string>> loadNextPages();
    void publish(std::optional<std::string> pageError, bool loadingMore);

    std::shared_ptr<NodeManager> manager_;
    std::string address_;
    TxHistoryPages pages_;
    bool busy_ = false;
    std::size_t rounds_ = 0;
};

// One holder per address.
extern const ProviderFamily<TxHistoryNotifier> txHistoryProvider;

}  // namespace lirma
