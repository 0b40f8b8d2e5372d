#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/models/tx_history_model.h"

namespace lirma {

// The kinds a user picks from in the history; each covers the entry types that read as it.
enum class TxKindFilter { all, sent, received, vote, collateral, grant, unjail };

// Which history entries to show: one kind, and a text found in the counterparty's address or
// saved name, the hash or the memo (letter case ignored; blanks around it do not count).
struct TxHistoryFilter {
    TxKindFilter kind = TxKindFilter::all;
    std::string text;
    // The saved name of an address, or "" (the address book); may be empty.
    std::function<std::string(const std::string& address)> nameOf;

    bool matches(const TxHistoryItem& item, const std::string& walletAddress) const;
    std::vector<TxHistoryItem> apply(const std::vector<TxHistoryItem>& items,
                                     const std::string& walletAddress) const;
};

// Whether `item` is of `kind` as seen from `walletAddress`.
bool isOfKind(const TxHistoryItem& item, TxKindFilter kind, const std::string& walletAddress);

}  // namespace lirma
