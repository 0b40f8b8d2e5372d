/*
 * Turns a node's answer to a history search into one page and works out whether another can
 * follow. The counts are read before the items, because the item reader is handed the answer by
 * move.
 */
#include "data/models/tx_search_page.h"

#include <QCoreApplication>

#include "core/errors.h"
#include "data/models/json_read.h"

namespace lirma {

TxSearchPage TxSearchPage::fromAnswer(Json&& answer, std::size_t offset, std::size_t pageSize) {
    const Json* responses = answer.is_object() ? jsonread::member(answer, "tx_responses") : nullptr;
    if (!responses || !responses->is_array()) {
        throw LirmaException(QCoreApplication::translate(
                                 "NodeAnswers", "The node's history page is not a search answer")
                                 .toStdString());
    }
    TxSearchPage page;
    page.entryCount = responses->size();
    // The node counts every match in "total" (a decimal string); an unreadable one is ignored.
    std::optional<std::int64_t> total = jsonread::parseInt64(jsonread::text(answer, "total"));
    if (!total) {
        if (const Json* pagination = jsonread::member(answer, "pagination")) {
            total = jsonread::parseInt64(jsonread::text(*pagination, "total"));
        }
    }
    // With pages of 20, a full page from offset 40 and a total of 60 is the last, as 40 + 20
    // reaches 60. Without a usable total, or with a negative one, a full page counts as having a
    // successor.
    page.last =
        page.entryCount < pageSize || page.entryCount == 0 ||
        (total && *total >= 0 && offset + page.entryCount >= static_cast<std::uint64_t>(*total));
    page.items = TxSearchItem::fromSearchResponse(std::move(answer));
    return page;
}

}  // namespace lirma
