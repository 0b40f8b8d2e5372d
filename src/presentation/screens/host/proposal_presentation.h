// How a proposal reads on screen: status chips, the time left to vote, the readable message
// type, shortened addresses, dates and tally figures. Kept free of widgets so the rules can be
// checked on their own.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

#include "core/config/constants.h"

namespace lirma {

enum class ChipTone { Green, Blue, Red, Grey, Orange };

// The colour of a tone, readable on the light and the dark theme alike.
QColor toneColor(ChipTone tone);

struct StatusChip {
    QString label;
    ChipTone tone;
};

// "Active", "Passed", "Rejected", or the status made readable ("deposit period") in grey.
StatusChip statusChip(const std::string& status);

// "Ends in 2d 6h", "Ending soon", "Ended 05.03.2025", or empty when there is no end time.
// `now` is the moment the card is built; the text does not tick by itself.
QString proposalTimeText(bool isVotingPeriod, const std::optional<QDateTime>& votingEnd,
                         const QDateTime& now);

// The last dotted piece of a type URL with a space before each inner capital:
// "/cosmos.gov.v1.MsgExecLegacyContent" reads "Msg Exec Legacy Content".
QString readableMessageType(const std::string& typeUrl);

// Addresses longer than 20 characters become their first 10, "..." and their last 6.
QString shortProposer(const std::string& proposer);

// "05.03.2025 14:07" in local time.
QString fullDateTime(const QDateTime& instant);

// (count × 100) / total, truncated; 0 when nobody voted.
int tallyPercent(const Amount& count, const Amount& total);
// count / total as a fraction for the bar; 0 when nobody voted.
double tallyFraction(const Amount& count, const Amount& total);

}  // namespace lirma
