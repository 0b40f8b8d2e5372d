#pragma once

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/json.h"

namespace lirma {

// The four vote counts of a proposal, in voting power base units.
struct TallyResult {
    Amount yesCount = 0;
    Amount abstainCount = 0;
    Amount noCount = 0;
    Amount noWithVetoCount = 0;

    Amount totalVotes() const { return yesCount + abstainCount + noCount + noWithVetoCount; }

    // A missing count, or one that is not a decimal integer, is 0; a value that is not an object
    // gives four zeros.
    static TallyResult fromJson(const Json& json);
    bool operator==(const TallyResult&) const = default;
};

// One governance proposal as the node reports it.
struct ProposalItem {
    std::string id;
    std::string title;
    std::string summary;
    std::string status;
    std::string proposer;
    std::optional<QDateTime> votingStartTime;
    std::optional<QDateTime> votingEndTime;
    TallyResult finalTallyResult;
    std::string messageType;  // "@type" of the first message

    bool isVotingPeriod() const { return status == "PROPOSAL_STATUS_VOTING_PERIOD"; }
    bool isPassed() const { return status == "PROPOSAL_STATUS_PASSED"; }

    // Reads one element of a "proposals" array (or the "proposal" member of a single query).
    // Never throws: absent or unreadable members take their empty values. A value that is not
    // an object gives an item with every field empty.
    static ProposalItem fromJson(const Json& json);
    bool operator==(const ProposalItem&) const = default;
};

// A proposal list answer's "proposals" in the node's order (empty when missing). Throws
// LirmaException when it is not a list of objects; the caller turns that into an empty list.
std::vector<ProposalItem> proposalsFromResponse(const Json& answer);

// A single proposal answer's "proposal", or nothing when it is missing or not an object.
std::optional<ProposalItem> proposalFromResponse(const Json& answer);

}  // namespace lirma
