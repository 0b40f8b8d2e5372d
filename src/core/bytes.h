#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The wiping of secret buffers (secureWipe) and the secret types.
#include "core/secret.h"

namespace lirma {

using Bytes = std::vector<std::uint8_t>;

// Lower-case hexadecimal text of the bytes.
std::string toHex(std::span<const std::uint8_t> bytes);
// Parses hexadecimal text (either case, even length); throws LirmaException otherwise.
Bytes fromHex(std::string_view hex);

// Standard base64 with padding.
std::string toBase64(std::span<const std::uint8_t> bytes);
// Decodes standard base64; throws LirmaException on malformed text.
Bytes fromBase64(std::string_view text);

Bytes toBytes(std::string_view text);

}  // namespace lirma
