// How one history entry reads on screen: the row of the wallet's history list and the detail
// sheet it opens. Everything here is a pure function of the entry, the wallet's address and the
// current time, so the list can compute a row's texts only when the row is painted.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "data/models/tx_history_model.h"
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

struct TxHistoryTile {
    QString title;
    QString subtitle;  // the first subtitle line; the second is always the relative date
    Icon icon = Icon::ArrowUp;
    QColor color;
    QString amount;  // "+1.50 LRM"; empty for kinds that carry no amount

    static TxHistoryTile describe(const TxHistoryItem& item, const std::string& walletAddress);
};

struct TxDetail {
    QString title;
    // Label and value, in display order; the "Hash" row carries a copy button.
    std::vector<std::pair<QString, QString>> rows;

    static TxDetail describe(const TxHistoryItem& item, const std::string& walletAddress);
};

}  // namespace lirma
