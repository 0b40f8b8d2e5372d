#pragma once

#include <cstddef>
#include <vector>

#include "core/json.h"
#include "data/models/tx_history_model.h"

namespace lirma {

// One page of a history search as the node answered it.
struct TxSearchPage {
    std::vector<TxSearchItem> items;
    // Entries the node sent, readable or not: what the next page's offset moves by.
    std::size_t entryCount = 0;
    // No page follows: the node sent fewer entries than asked, or says it has no more.
    bool last = true;

    // Reads a page asked from `offset` in pages of `pageSize`. Throws LirmaException for an answer
    // that is not a search answer at all (no list of results), so a page that breaks off is a
    // failure and not the end of the history.
    static TxSearchPage fromAnswer(Json&& answer, std::size_t offset, std::size_t pageSize);
};

}  // namespace lirma
