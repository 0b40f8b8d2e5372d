/*
 * Turns raw proposal data into what the host screens display: chip texts and colours, time and
 * type texts, shortened proposers and tally shares. The functions keep no state, and the caller
 * passes in the current time, so a list and its cards can work from one moment. A missing end time
 * gives an empty text, an unknown status a grey chip and an empty tally a zero.
 */
#include "presentation/screens/host/proposal_presentation.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace lirma {

QColor toneColor(ChipTone tone) {
    switch (tone) {
        case ChipTone::Green:
            return QColor(0x22, 0xA0, 0x4B);
        case ChipTone::Blue:
            return QColor(0x3B, 0x82, 0xF6);
        case ChipTone::Red:
            return QColor(0xE5, 0x3E, 0x3E);
        case ChipTone::Orange:
            return QColor(0xF0, 0x8A, 0x1C);
        case ChipTone::Grey:
            break;
    }
    return QColor(0x8A, 0x8F, 0x98);
}

// The deposit and failed cases give the same English words and colour as the fallback would, but
// their texts can be translated.
StatusChip statusChip(const std::string& status) {
    if (status == "PROPOSAL_STATUS_VOTING_PERIOD")
        return {QCoreApplication::translate("lirma::ProposalPresentation", "Active"),
                ChipTone::Green};
    if (status == "PROPOSAL_STATUS_PASSED")
        return {QCoreApplication::translate("lirma::ProposalPresentation", "Passed"),
                ChipTone::Blue};
    if (status == "PROPOSAL_STATUS_REJECTED")
        return {QCoreApplication::translate("lirma::ProposalPresentation", "Rejected"),
                ChipTone::Red};
    if (status == "PROPOSAL_STATUS_DEPOSIT_PERIOD")
        return {QCoreApplication::translate("lirma::ProposalPresentation", "deposit period"),
                ChipTone::Grey};
    if (status == "PROPOSAL_STATUS_FAILED")
        return {QCoreApplication::translate("lirma::ProposalPresentation", "failed"),
                ChipTone::Grey};
    // Any other status is the node's word, made readable.
    QString text = QString::fromStdString(status);
    text.remove(QStringLiteral("PROPOSAL_STATUS_"));
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return {text.toLower(), ChipTone::Grey};
}

// Units are cut off, not rounded. With 93,900,000 ms left there are 1565 minutes, 26 hours and 1
// day, shown as 1d 2h; under a minute gives 0m. An end already passed while the proposal still
// counts as voting shows Ending soon.
QString proposalTimeText(bool isVotingPeriod, const std::optional<QDateTime>& votingEnd,
                         const QDateTime& now) {
    if (!votingEnd || !votingEnd->isValid()) return {};
    if (isVotingPeriod) {
        const qint64 ms = now.msecsTo(*votingEnd);
        if (ms < 0)
            return QCoreApplication::translate("lirma::ProposalPresentation", "Ending soon");
        const qint64 minutes = ms / 60000;
        const qint64 hours = minutes / 60;
        const qint64 days = hours / 24;
        if (days >= 1)
            return QCoreApplication::translate("lirma::ProposalPresentation", "Ends in %1d %2h")
                .arg(days)
                .arg(hours % 24);
        if (hours >= 1)
            return QCoreApplication::translate("lirma::ProposalPresentation", "Ends in %1h %2m")
                .arg(hours)
                .arg(minutes % 60);
        return QCoreApplication::translate("lirma::ProposalPresentation", "Ends in %1m")
            .arg(minutes);
    }
    return QCoreApplication::translate("lirma::ProposalPresentation", "Ended %1")
        .arg(votingEnd->toLocalTime().toString(QStringLiteral("dd.MM.yyyy")));
}

// Takes the part after the last dot and puts a space between a lower-case and an upper-case
// letter: /cosmos.gov.v1.MsgSoftwareUpgrade gives Msg Software Upgrade. A run of capitals stays
// together, and an empty input gives an empty text.
QString readableMessageType(const std::string& typeUrl) {
    const std::size_t dot = typeUrl.rfind('.');
    const std::string last = dot == std::string::npos ? typeUrl : typeUrl.substr(dot + 1);
    std::string out;
    out.reserve(last.size() + 8);
    for (std::size_t i = 0; i < last.size(); ++i) {
        out += last[i];
        const char c = last[i];
        if (c >= 'a' && c <= 'z' && i + 1 < last.size() && last[i + 1] >= 'A' &&
            last[i + 1] <= 'Z') {
            out += ' ';
        }
    }
    return QString::fromStdString(out);
}

// Longer texts become 10 + 3 + 6 = 19 characters, so the short form is always shorter than the 21
// or more it replaces.
QString shortProposer(const std::string& proposer) {
    const QString text = QString::fromStdString(proposer);
    if (text.size() <= 20) return text;
    return text.left(10) + QStringLiteral("...") + text.right(6);
}

QString fullDateTime(const QDateTime& instant) {
    return instant.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Rounds down, so shares may add up to less than 100: three counts of 1 out of 3 give 33 each. The
// check keeps a total of zero from being a divisor.
int tallyPercent(const Amount& count, const Amount& total) {
    if (total <= 0) return 0;
    return static_cast<int>(Amount(count * 100 / total));
}

// The share as a number for the bar: 1 of 4 becomes 250000 and then 0.25.
double tallyFraction(const Amount& count, const Amount& total) {
    if (total <= 0) return 0;
    // Scale before dividing so huge voting powers keep their precision.
    const Amount scaled = count * 1'000'000 / total;
    return static_cast<double>(scaled) / 1'000'000.0;
}

}  // namespace lirma
