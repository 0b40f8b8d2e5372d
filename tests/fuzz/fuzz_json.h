#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/json.h"

namespace lirma::fuzz {

// The node's answer as the HTTP layer hands it over: only text that parses as JSON, nested no
// deeper than the HTTP layer lets through, reaches a parser; anything else is not interesting
// to the target.
inline std::optional<Json> parseAnswer(const std::uint8_t* data, std::size_t size) {
    if (!jsonNestingWithin(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return std::nullopt;
    }
    Json json = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

}  // namespace lirma::fuzz
