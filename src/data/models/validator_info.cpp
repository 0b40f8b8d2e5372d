/*
 * Reduces a validator query's answer to the jailed flag, or to nothing when the answer names no
 * validator.
 */
#include "data/models/validator_info.h"

#include "data/models/json_read.h"

namespace lirma {

std::optional<ValidatorInfo> ValidatorInfo::fromResponse(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    // A missing or null code, or the integer 0, lets reading go on; the text "0" or the fraction
    // 0.0 is not an integer and yields nothing.
    if (const Json* code = jsonread::member(answer, "code"); code && !code->is_null()) {
        const bool zero = (code->is_number_integer() && code->get<std::int64_t>() == 0) ||
                          (code->is_number_unsigned() && code->get<std::uint64_t>() == 0);
        if (!zero) return std::nullopt;
    }
    const Json* validator = jsonread::member(answer, "validator");
    if (!validator || !validator->is_object()) return std::nullopt;
    const Json* jailed = jsonread::member(*validator, "jailed");
    return ValidatorInfo{jailed && jailed->is_boolean() && jailed->get<bool>()};
}

}  // namespace lirma
