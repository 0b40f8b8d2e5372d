#pragma once

#include <cstdint>
#include <vector>

#include "core/config/constants.h"
#include "core/json.h"

namespace lirma {

// A portion of collateral on its way back to the wallet; it arrives at `completionEpoch`.
struct UnbondingEntry {
    Amount amount = 0;
    std::int64_t completionEpoch = 0;

    // One element of "unbondings": {"amount": {"amount": "..."}, "completion_epoch": "..."}.
    // Absent or unreadable values are 0; never throws.
    static UnbondingEntry fromJson(const Json& json);
    bool operator==(const UnbondingEntry&) const = default;
};

// A collateral answer: {"amount": {"amount": "..."}}; 0 when either level is missing. Throws
// LirmaException when the value is not a decimal integer or the answer is malformed.
Amount collateralFromResponse(const Json& answer);

// An unbonding answer's "unbondings" in the node's order (empty when missing). Throws
// LirmaException when it is not a list of objects.
std::vector<UnbondingEntry> unbondingsFromResponse(const Json& answer);

}  // namespace lirma
