#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/network/node_client.h"
#include "data/models/tx_history_model.h"
#include "data/models/tx_search_page.h"

namespace lirma {

// The pages of a wallet's nine history searches loaded so far, merged into one history.
//
// Each search pages on its own, newest first, so an entry not loaded yet is never newer than the
// oldest one its search has given. What is shown stops above the newest of those "oldest loaded"
// heights among the searches that have more: nothing that arrives with a later page can then land
// between entries already shown, and loading more only adds below them. A transaction met twice
// (in two searches, or twice in one search because new transactions moved the pages on) is one
// entry, read by its most specific search as in a single-page history.
class TxHistoryPages {
public:
    explicit TxHistoryPages(std::string walletAddress);

    // The searches that have more, each with the offset of its next page.
    std::vector<std::pair<HistoryQuery, std::size_t>> nextPages() const;
    bool complete() const { return nextPages().empty(); }

    // Takes a page of `query`. A non-empty page that holds nothing new (a node that ignores the
    // offset) ends that search, so paging always ends.
    void addPage(HistoryQuery query, TxSearchPage page);
    // Gives up on `query` without a page (its first page failed): it contributes what it has.
    void endSearch(HistoryQuery query);

    // What can be shown without a later page reordering it, newest first.
    std::vector<TxHistoryItem> shown() const;

private:
    struct Search {
        std::unordered_set<std::string> hashes;
        std::size_t offset = 0;
        bool ended = false;
        bool loadedAny = false;
        std::int64_t oldestHeight = 0;
    };
    // An entry as read by the most specific search that found it so far (lower rank wins).
    struct Entry {
        TxHistoryItem item;
        int rank = 0;
    };

    TxHistoryItem read(HistoryQuery query, const TxSearchItem& result) const;

    std::string walletAddress_;
    std::array<Search, kHistoryQueryCount> searches_;
    // Each entry is read once, when its page arrives; the pages' JSON is not kept.
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> entryOf_;
};

}  // namespace lirma
