#include <cstddef>
#include <cstdint>
#include <string>

#include "core/crypto/address_service.h"
#include "core/crypto/bech32.h"
#include "core/crypto/mnemonic_service.h"
#include "core/errors.h"

// Phrases and addresses are typed or pasted by the user: every text gets an answer, never a
// crash. Bech32 text either decodes to data that encodes back to the same (lower-case) text, or
// fails with the wallet's own error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)lirma::MnemonicService::validate(text);
    const bool address = lirma::AddressService::validate(text);
    try {
        const lirma::Bech32::Decoded decoded = lirma::Bech32::decode(text);
        std::string lower = text;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        if (lirma::Bech32::encode(decoded.hrp, decoded.data) != lower) __builtin_trap();
        if (address &&
            lirma::AddressService::toValoperAddress(text).rfind("lirmavaloper1", 0) != 0) {
            __builtin_trap();
        }
    } catch (const lirma::LirmaException&) {
        if (address) __builtin_trap();
    }
    return 0;
}
