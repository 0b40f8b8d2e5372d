#pragma once

#include <string>

#include "core/bytes.h"

namespace lirma {

// The bech32 codec of BIP-173 (not bech32m). Data values are 5-bit groups, one per byte.
class Bech32 {
public:
    struct Decoded {
        std::string hrp;  // always lower case
        Bytes data;       // 5-bit groups, checksum removed
    };

    // Lower-case bech32 text; throws LirmaException when a value exceeds 5 bits, the
    // human-readable part is malformed or the result would exceed 90 characters.
    static std::string encode(const std::string& hrp, const Bytes& data);
    // Throws LirmaException for anything BIP-173 refuses.
    static Decoded decode(const std::string& text);
};

}  // namespace lirma
