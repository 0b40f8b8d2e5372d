#include "core/errors.h"
#include "data/models/tx_history_csv.h"
#include "data/models/tx_history_model.h"
#include "data/models/tx_history_pages.h"
#include "data/models/tx_search_page.h"
#include "fuzz_json.h"

using namespace lirma;

// Any search answer goes through every reader of the history and through the merge: the
// readers never throw and never crash, whatever the node sends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto answer = fuzz::parseAnswer(data, size);
    if (!answer) return 0;
    const std::string wallet = "lirma1qypqxpq9qcrsszg2pvxq6rs0zqg3yyc5lzv7xu";
    auto items = TxSearchItem::fromSearchResponse(*answer);
    for (const auto& item : items) {
        (void)item.height();
        (void)item.txhash();
        (void)TxHistoryItem::fromTxResponse(item.tx, item.txResponse);
        (void)TxHistoryItem::fromVoteTx(item.tx, item.txResponse);
        (void)TxHistoryItem::fromUnjailTx(item.tx, item.txResponse);
        (void)TxHistoryItem::fromGrantTx(item.tx, item.txResponse);
        (void)TxHistoryItem::fromCollateralTx(item.tx, item.txResponse);
        (void)TxHistoryItem::fromVestingReward(item.tx, item.txResponse, wallet);
        (void)TxHistoryItem::fromContractTx(item.tx, item.txResponse);
    }
    TxSearchResults results{items, items, items, items, items, items, items};
    (void)buildTxHistory(results, wallet);
    (void)TxSearchItem::mergeSearches(items, items);

    // The same answer as a page of every search, twice (a node that ignores the offset): a page
    // that is no search answer is refused with the wallet's own error, paging ends, and the
    // export of what is shown quotes whatever the node wrote.
    TxHistoryPages pages(wallet);
    for (int round = 0; round < 2; ++round) {
        for (const auto& [query, offset] : pages.nextPages()) {
            try {
                pages.addPage(query, TxSearchPage::fromAnswer(Json(*answer), offset, 50));
            } catch (const LirmaException&) {
                pages.endSearch(query);
            }
        }
    }
    if (!pages.complete()) __builtin_trap();
    (void)TxHistoryCsv::write(pages.shown(), wallet);
    return 0;
}
