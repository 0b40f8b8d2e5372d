/*
 * Merges several paged transaction searches into one history that can be shown while pages are
 * still arriving. A caller asks nextPages what to fetch, hands each answer to addPage or closes a
 * search with endSearch, and reads the settled part from shown. Each search keeps its own offset,
 * seen hashes and oldest height, while all of them share one entry list indexed by hash, so a
 * transaction found by two searches stays one entry.
 */
#include "data/models/tx_history_pages.h"

#include <algorithm>
#include <limits>

namespace lirma {

namespace {

// The enum value is the position in searches_, and nextPages casts positions back to the enum, so
// the two must stay in step.
std::size_t indexOf(HistoryQuery query) { return static_cast<std::size_t>(query); }

}  // namespace

TxHistoryPages::TxHistoryPages(std::string walletAddress)
    : walletAddress_(std::move(walletAddress)) {}

std::vector<std::pair<HistoryQuery, std::size_t>> TxHistoryPages::nextPages() const {
    std::vector<std::pair<HistoryQuery, std::size_t>> next;
    for (std::size_t i = 0; i < searches_.size(); ++i) {
        if (!searches_[i].ended)
            next.emplace_back(static_cast<HistoryQuery>(i), searches_[i].offset);
    }
    return next;
}

namespace {

// How specific a search's reading is: a transaction found by several searches is read by the
// most specific one, as in a history built from single pages.
int rankOf(HistoryQuery query) {
    // The lower number wins. Searches with equal ranks do not replace each other's entries, so the
    // first to arrive stays.
    switch (query) {
        case HistoryQuery::contracts:
            return 0;
        case HistoryQuery::vestingRewards:
            return 1;
        case HistoryQuery::collateralDeposits:
        case HistoryQuery::collateralWithdrawals:
            return 2;
        case HistoryQuery::grants:
            return 3;
        case HistoryQuery::unjails:
            return 4;
        case HistoryQuery::votes:
            return 5;
        case HistoryQuery::bankSent:
        case HistoryQuery::bankReceived:
            return 6;
    }
    return 7;
}

}  // namespace

TxHistoryItem TxHistoryPages::read(HistoryQuery query, const TxSearchItem& r) const {
    switch (query) {
        case HistoryQuery::contracts:
            return TxHistoryItem::fromContractTx(r.tx, r.txResponse);
        case HistoryQuery::vestingRewards:
            return TxHistoryItem::fromVestingReward(r.tx, r.txResponse, walletAddress_);
        case HistoryQuery::collateralDeposits:
        case HistoryQuery::collateralWithdrawals:
            return TxHistoryItem::fromCollateralTx(r.tx, r.txResponse);
        case HistoryQuery::grants:
            return TxHistoryItem::fromGrantTx(r.tx, r.txResponse);
        case HistoryQuery::unjails:
            return TxHistoryItem::fromUnjailTx(r.tx, r.txResponse);
        case HistoryQuery::votes:
            return TxHistoryItem::fromVoteTx(r.tx, r.txResponse);
        case HistoryQuery::bankSent:
        case HistoryQuery::bankReceived:
            break;
    }
    TxHistoryItem item = TxHistoryItem::fromTxResponse(r.tx, r.txResponse);
    // Only an entry read as a plain send is turned into a receipt; any other type that the bank
    // reader gives is kept.
    if (item.type == TxType::send && item.to == walletAddress_) item.type = TxType::receive;
    return item;
}

void TxHistoryPages::addPage(HistoryQuery query, TxSearchPage page) {
    Search& search = searches_.at(indexOf(query));
    if (search.ended) return;
    const int rank = rankOf(query);
    std::size_t added = 0;
    for (const TxSearchItem& result : page.items) {
        std::string hash = result.txhash();
        // A hash this search has already delivered is skipped before it can count as added or
        // affect the oldest height.
        if (!search.hashes.insert(hash).second) continue;
        TxHistoryItem item = read(query, result);
        search.oldestHeight =
            search.loadedAny ? std::min(search.oldestHeight, item.height) : item.height;
        search.loadedAny = true;
        ++added;
        // The map stores an index, not a pointer, because entries_ may reallocate as it grows. The
        // size taken here is the position the new entry gets just below.
        auto [at, isNew] = entryOf_.try_emplace(std::move(hash), entries_.size());
        if (isNew) {
            entries_.push_back({std::move(item), rank});
        } else if (rank < entries_[at->second].rank) {
            // Replacing in place keeps the stored index valid. A vote reading (5) takes over a
            // bank reading (6), and a bank page arriving later changes nothing.
            entries_[at->second] = {std::move(item), rank};
        }
    }
    // Advances by the page's own entry count, so skipped duplicates still move the offset.
    search.offset += page.entryCount;
    // A page with entries but nothing new ends the search too; otherwise a node repeating one page
    // would be asked forever.
    if (page.last || (page.entryCount > 0 && added == 0)) search.ended = true;
}

void TxHistoryPages::endSearch(HistoryQuery query) { searches_.at(indexOf(query)).ended = true; }

std::vector<TxHistoryItem> TxHistoryPages::shown() const {
    // Entries at or below the oldest loaded height of a search that has more may still be joined
    // by entries of its next page: they wait for it.
    std::int64_t floor = std::numeric_limits<std::int64_t>::min();
    bool anyPending = false;
    for (const Search& search : searches_) {
        if (search.ended) continue;
        anyPending = true;
        if (!search.loadedAny) return {};  // its first page is still to come
        // The highest of these heights decides. With one open search loaded down to 90 and another
        // to 120, an entry at 110 waits, since the second search may still bring one at 115.
        floor = std::max(floor, search.oldestHeight);
    }
    std::vector<const Entry*> order;
    order.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        // Once every search has ended nothing more can join, so all entries pass.
        if (!anyPending || entry.item.height > floor) order.push_back(&entry);
    }
    // Newest first; entries of one height stay in the order they arrived.
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->item.height > b->item.height;
    });
    std::vector<TxHistoryItem> items;
    items.reserve(order.size());
    for (const Entry* entry : order) items.push_back(entry->item);
    return items;
}

}  // namespace lirma
