#pragma once

#include <string>
#include <string_view>

#include "core/bytes.h"

namespace lirma {

// BIP-39 seed phrases over the English word list. Stateless.
class MnemonicService {
public:
    // A new 24-word phrase from 32 bytes of the secure random source.
    static std::string generate();
    // True for a well-formed BIP-39 English phrase of 12 to 24 words; never throws.
    static bool validate(std::string_view phrase);
    // The 64-byte BIP-39 seed with an empty passphrase; the phrase is taken byte for byte.
    static SecretBytes toSeed(std::string_view phrase);
    // The phrase that spells 16 to 32 bytes (a multiple of 4) of entropy.
    static std::string fromEntropy(std::span<const std::uint8_t> entropy);
};

}  // namespace lirma
