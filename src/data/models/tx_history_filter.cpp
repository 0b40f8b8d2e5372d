/*
 * Narrows a history to the entries a user asked for, keeping their order. An entry must first pass
 * the kind test; a search text that is blank after trimming then accepts it, and otherwise the
 * text must occur in the hash, the memo, or the address or saved name of either side. The kind
 * test puts each entry type under exactly one kind besides `all`, with the wallet address deciding
 * for plain sends.
 */
#include "data/models/tx_history_filter.h"

#include <QString>

namespace lirma {

bool isOfKind(const TxHistoryItem& item, TxKindFilter kind, const std::string& walletAddress) {
    switch (kind) {
        case TxKindFilter::all:
            return true;
        case TxKindFilter::sent:
            // A send to the wallet itself falls under received, not here. Collateral moves have
            // their own kind and count as neither sent nor received.
            return (item.type == TxType::send && !item.isReceive(walletAddress)) ||
                   item.type == TxType::contractDeposit;
        case TxKindFilter::received:
            return (item.type == TxType::send && item.isReceive(walletAddress)) ||
                   item.type == TxType::receive || item.type == TxType::vestingReward ||
                   item.type == TxType::contractWithdraw;
        case TxKindFilter::vote:
            return item.type == TxType::vote;
        case TxKindFilter::collateral:
            return item.type == TxType::collateralDeposit ||
                   item.type == TxType::collateralWithdraw;
        case TxKindFilter::grant:
            return item.type == TxType::grantPermissions;
        case TxKindFilter::unjail:
            return item.type == TxType::unjail;
    }
    return false;
}

bool TxHistoryFilter::matches(const TxHistoryItem& item, const std::string& walletAddress) const {
    if (!isOfKind(item, kind, walletAddress)) return false;
    const QString wanted = QString::fromStdString(text).trimmed();
    if (wanted.isEmpty()) return true;
    const auto has = [&](const std::string& field) {
        return !field.empty() &&
               QString::fromStdString(field).contains(wanted, Qt::CaseInsensitive);
    };
    if (has(item.txhash) || has(item.memo)) return true;
    for (const std::string* address : {&item.from, &item.to}) {
        if (has(*address)) return true;
        // Calling an empty std::function throws, so nameOf is tested first; without it the
        // addresses alone are searched.
        if (nameOf && has(nameOf(*address))) return true;
    }
    return false;
}

std::vector<TxHistoryItem> TxHistoryFilter::apply(const std::vector<TxHistoryItem>& items,
                                                  const std::string& walletAddress) const {
    std::vector<TxHistoryItem> kept;
    for (const TxHistoryItem& item : items) {
        if (matches(item, walletAddress)) kept.push_back(item);
    }
    return kept;
}

}  // namespace lirma
