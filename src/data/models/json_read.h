// Tolerant readers for node answers: every helper accepts any JSON value (wrong types, missing
// members, null) and falls back instead of throwing, so a malformed answer degrades to defaults.
#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/constants.h"
#include "core/json.h"

namespace lirma::jsonread {

// The member `key` of `object`, or nullptr when `object` is not an object or lacks it.
const Json* member(const Json& object, std::string_view key);

// The text form of a value: strings as they are, integers in decimal, booleans as "true" or
// "false", other values as compact JSON; null gives "".
std::string textForm(const Json& value);

// The text form of `object[key]`, or `fallback` when the member is absent or null.
std::string text(const Json& object, std::string_view key, const std::string& fallback = "");

// A decimal integer made of ASCII digits only (no sign, no blanks); nothing otherwise. Leading
// zeros are read as decimal, never octal.
std::optional<Amount> parseAmount(std::string_view digits);

// An optionally signed decimal integer that fits 64 bits; nothing otherwise.
std::optional<std::int64_t> parseInt64(std::string_view text);

// An ISO-8601 / RFC 3339 date and time: "2024-03-01", "2024-03-01T12:30:05",
// "2024-03-01T12:30:05.123456789Z", "2024-03-01 12:30:05+02:00". Without a zone the time is
// local. Gives nothing for anything else.
std::optional<QDateTime> parseDateTime(std::string_view text);

}  // namespace lirma::jsonread
