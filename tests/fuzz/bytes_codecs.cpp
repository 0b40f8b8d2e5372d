#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bytes.h"
#include "core/errors.h"

// Hex and base64 text arrives from node answers and fixtures: any input either decodes to bytes
// that encode back to the same canonical text, or fails with the wallet's own error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        lirma::Bytes bytes = lirma::fromHex(text);
        if (lirma::fromHex(lirma::toHex(bytes)) != bytes) __builtin_trap();
    } catch (const lirma::LirmaException&) {
    }
    try {
        lirma::Bytes bytes = lirma::fromBase64(text);
        if (lirma::fromBase64(lirma::toBase64(bytes)) != bytes) __builtin_trap();
    } catch (const lirma::LirmaException&) {
    }
    return 0;
}
