// How one history entry reads on screen: the row of the wallet's history list and the detail
// sheet it opens. Everything here is a pure function of the entry, the wallet's address and the
// current time, so the list can compute a row's texts only when the row is painted. A
// counterparty saved in the address book is shown by its name.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/models/tx_history_model.h"
#include "data/repositories/address_book_repository.h"
#include "presentation/widgets/icons.h"

namespace lirma {

// "Yes", "Abstain", "No", "No with Veto"; any other stored option text as it is.
QString voteOptionLabel(const std::string& option);
// Texts longer than 20 characters: the first 10, "..." and the last 6.
QString shortenMiddle(const std::string& text);
// "Just now", "12m ago", "3h ago", "6d ago", then "05.03.2024", in local time.
QString formatRelativeDate(const QDateTime& timestamp, const QDateTime& now);
// Local time as "2024-03-05 14:07:09.250".
QString formatDetailTime(const QDateTime& timestamp);

// Saved names by account address: the address book as the history reads it.
using ContactNames = std::map<std::string, std::string>;
ContactNames contactNamesOf(const std::vector<Contact>& contacts);

struct TxHistoryTile {
    QString title;
    QString subtitle;  // the first subtitle line; the second is always the relative date
    Icon icon = Icon::ArrowUp;
    QColor color;
    QString amount;  // "+1.50 LRM"; empty for kinds that carry no amount
    // Set when the subtitle is a saved name in place of this full address.
    QString namedAddress;

    // What a screen reader says for the row: kind, counterparty (its name when saved) and amount.
    QString accessibleText() const;

    static TxHistoryTile describe(const TxHistoryItem& item, const std::string& walletAddress,
                                  const ContactNames& names = {});
};

struct TxDetailRow {
    QString key;    // untranslated, stable: names the row's widgets ("detailRow_" + key)
    QString label;  // what the user reads
    QString value;
    // For an address saved in the address book: its name, shown above the address.
    QString contactName;
};

struct TxDetail {
    QString title;
    // In display order; the "Hash" row carries a copy button, so does a named address.
    std::vector<TxDetailRow> rows;
    // The other side of a transfer or the grantee of a grant, which the user may want to save
    // as a contact; empty for kinds without one.
    std::string counterparty;

    const TxDetailRow* row(const QString& key) const;

    static TxDetail describe(const TxHistoryItem& item, const std::string& walletAddress,
                             const ContactNames& names = {});
};

}  // namespace lirma
