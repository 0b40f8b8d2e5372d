/*
 * Maps vote options to their screen label, chain name and wire number, and encodes a vote into the
 * protobuf bytes that a transaction body carries.
 */
#include "core/transaction/msg_vote.h"

#include <utility>

#include "core/transaction/protobuf_utils.h"

namespace lirma {

std::string_view voteOptionLabel(VoteOption option) {
    switch (option) {
        case VoteOption::yes:
            return "Yes";
        case VoteOption::abstain:
            return "Abstain";
        case VoteOption::no:
            return "No";
        case VoteOption::noWithVeto:
            return "No with Veto";
    }
    // Reached only by a value outside the four enumerators; leaving out a default case lets
    // compilers warn about an unhandled new one.
    return "";
}

std::string_view voteOptionChainName(VoteOption option) {
    switch (option) {
        case VoteOption::yes:
            return "VOTE_OPTION_YES";
        case VoteOption::abstain:
            return "VOTE_OPTION_ABSTAIN";
        case VoteOption::no:
            return "VOTE_OPTION_NO";
        case VoteOption::noWithVeto:
            return "VOTE_OPTION_NO_WITH_VETO";
    }
    return "";
}

// Spelled out because a cast would be off by one: `yes` is 0 in the enum but 1 on the wire.
std::uint32_t voteOptionNumber(VoteOption option) {
    switch (option) {
        case VoteOption::yes:
            return 1;
        case VoteOption::abstain:
            return 2;
        case VoteOption::no:
            return 3;
        case VoteOption::noWithVeto:
            return 4;
    }
    return 0;
}

MsgVote::MsgVote(std::uint64_t proposalId, std::string voter, VoteOption option)
    : proposalId_(proposalId), voter_(std::move(voter)), option_(option) {}

Bytes MsgVote::encode() const {
    // 16 covers three tags, a proposal id of up to 10 bytes, a voter length of up to 2 and the
    // one-byte option.
    ProtobufWriter writer(voter_.size() + 16);
    writer.writeVarint(1, proposalId_);
    writer.writeString(2, voter_);
    writer.writeVarint(3, voteOptionNumber(option_));
    return writer.takeBytes();
}

}  // namespace lirma
