#pragma once

#include <cstdint>
#include <string>

#include "core/json.h"

namespace lirma {

// One transaction the wallet signed and has not seen settle: included in a block, or dropped.
// Kept from just before it is sent, so that neither a lost answer nor a restart forgets it.
struct PendingTxModel {
    std::string hash;     // upper-case hex, computed by the wallet
    std::string address;  // the signer, which names its wallet
    std::uint64_t accountNumber = 0;
    std::uint64_t sequence = 0;
    std::string kind;              // "send", "vote", "grant", "unjail", "deposit", "withdraw"
    std::string amountNlirma;      // "" when the kind moves no amount
    std::string counterparty;      // recipient, grantee or proposal id; "" when none
    std::string memo;              // a transfer's memo, a vote's option ("VOTE_OPTION_YES")
    std::int64_t createdAtMs = 0;  // when it was signed, ms since the Unix epoch

    // {"hash","address","accountNumber","sequence","kind","amount","counterparty","memo",
    // "createdAt"}; the two counters as decimal strings.
    Json toJson() const;
    std::string toJsonText() const;
    // Strict: every member present with its type; throws LirmaException otherwise.
    static PendingTxModel fromJson(const Json& json);
    static PendingTxModel fromJsonText(const std::string& text);

    bool operator==(const PendingTxModel&) const = default;
};

}  // namespace lirma
