// What a broadcast's answer says about a transaction's fate.
//
// A node's check can refuse a transaction for certain (nothing was taken), or leave it possibly
// in: accepted into the mempool, an answer that never came, the same bytes already there (code
// 19: a copy the network layer sent again), or a sequence refusal showing that the transaction
// just before has taken the signed sequence (code 32 expecting ours + 1: a copy of these bytes
// got in first). Only a certain refusal may ever be shown as a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lirma {

struct BroadcastResult;

enum class CheckVerdict {
    mayBeIn,        // follow it by its hash
    refused,        // certain failure at the check
    staleSequence,  // refused: the account moved on elsewhere; sign again with a fresh account
};

inline constexpr std::int64_t kCodeTxInMempool = 19;
inline constexpr std::int64_t kCodeWrongSequence = 32;

// The sequence a "account sequence mismatch, expected N, got M" refusal names as expected.
std::optional<std::uint64_t> expectedSequenceOf(const std::string& rawLog);

// The verdict on the answer of a check for a transaction signed with `signedSequence`.
// `heldByUs` tells whether one of the signer's own transactions that may still be included holds
// a sequence.
CheckVerdict classifyCheck(const BroadcastResult& answer, std::uint64_t signedSequence,
                           const std::function<bool(std::uint64_t)>& heldByUs);

}  // namespace lirma
