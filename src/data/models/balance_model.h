#pragma once

#include "core/config/constants.h"
#include "core/json.h"

namespace lirma {

// A wallet's balance in nlirma: what it can spend and what is still vesting.
struct BalanceModel {
    Amount spendable = 0;
    Amount vesting = 0;

    Amount total() const { return spendable + vesting; }
    static BalanceModel zero() { return {}; }
    bool operator==(const BalanceModel&) const = default;
};

// A spendable-balances answer: the amount of the first "nlirma" entry of "balances", 0 without
// one. Throws LirmaException when "balances" is missing or not a list, or when that entry's
// amount is not a decimal integer string.
Amount spendableFromResponse(const Json& answer);

// A total-vesting answer: the amount of the first "nlirma" entry of "total_amount" (0 when the
// list or the entry is absent). Throws LirmaException for a malformed answer.
Amount vestingFromResponse(const Json& answer);

}  // namespace lirma
