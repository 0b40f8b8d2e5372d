#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/transaction/tx_message.h"

namespace lirma {

// The ways to vote, in the order the governance screens offer them.
enum class VoteOption { yes, abstain, no, noWithVeto };

inline constexpr std::array<VoteOption, 4> kVoteOptions = {VoteOption::yes, VoteOption::abstain,
                                                           VoteOption::no, VoteOption::noWithVeto};

// "Yes", "Abstain", "No", "No with Veto".
std::string_view voteOptionLabel(VoteOption option);
// The governance module's option number: 1 to 4 (0, unspecified, is never sent).
std::uint32_t voteOptionNumber(VoteOption option);
// The option as the chain's answers name it ("VOTE_OPTION_YES").
std::string_view voteOptionChainName(VoteOption option);

// A governance vote (gov v1; no metadata).
class MsgVote final : public TxMessage {
public:
    static constexpr std::string_view kTypeUrl = "/cosmos.gov.v1.MsgVote";

    MsgVote(std::uint64_t proposalId, std::string voter, VoteOption option);

    std::uint64_t proposalId() const { return proposalId_; }
    const std::string& voter() const { return voter_; }
    VoteOption option() const { return option_; }

    std::string_view typeUrl() const override { return kTypeUrl; }
    Bytes encode() const override;

private:
    std::uint64_t proposalId_;
    std::string voter_;
    VoteOption option_;
};

}  // namespace lirma
