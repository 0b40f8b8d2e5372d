#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lirma {

// Node answers and stored records keep their key order and exact 64-bit integers.
using Json = nlohmann::ordered_json;

// Deeper answers are refused before a value is built: dumping, copying and reading a value
// recurse once per level, so a megabyte of "[" would otherwise exhaust the stack.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Whether the arrays and objects of `text` nest at most `limit` levels deep. A linear scan
// without recursion that skips string contents; it does not validate the text otherwise.
bool jsonNestingWithin(std::string_view text, std::size_t limit = kMaxJsonDepth);

// Parses `text` once its nesting is known to be within `kMaxJsonDepth`. Throws Json::exception
// for text that is not JSON and for deeper text alike.
Json parseBoundedJson(std::string_view text);

}  // namespace lirma
