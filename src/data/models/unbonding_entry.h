#pragma once

#include <cstdint>

#include "config/constants.h"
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

}  // namespace lirma
