#pragma once

#include <optional>

#include "core/json.h"

namespace lirma {

// What the wallet reads of a validator.
struct ValidatorInfo {
    bool jailed = false;

    // Reads a validator query's answer: nothing when it carries a non-zero "code" (the chain's
    // not-found answer) or no "validator"; `jailed` only for the JSON value true. Never throws.
    static std::optional<ValidatorInfo> fromResponse(const Json& answer);
    bool operator==(const ValidatorInfo&) const = default;
};

}  // namespace lirma
