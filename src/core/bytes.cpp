/*
 * Converts between raw bytes and their hex or base64 text. Both decoders check the length first
 * and throw LirmaException, rather than return a partial result, when they meet text they cannot
 * decode.
 */
#include "core/bytes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "core/errors.h"

namespace lirma {

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0f]);
    }
    return out;
}

static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Outside 0 to 15, so that fromHex can tell a wrong character from the digit 0.
    return -1;
}

Bytes fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) throw LirmaException("Invalid hex string");
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]);
        int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) throw LirmaException("Invalid hex string");
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string toBase64(std::span<const std::uint8_t> bytes) {
    // Each started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8. The
    // zero that EVP_EncodeBlock adds after them falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

Bytes fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw LirmaException("Invalid base64 string");
    Bytes out(3 * (text.size() / 4));
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0) throw LirmaException("Invalid base64 string");
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" comes back as 3 bytes, and taking off 2
    // for the padding leaves the single byte 'M'.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace lirma
