/*
 * Encodes a prefix and 5-bit data values as bech32 text and decodes such text again. Both
 * directions expand the prefix into 5-bit values, append the data and run polymod over the result:
 * encode works out the six checksum values that bring it to 1, and decode accepts only text for
 * which it is 1. Failed checks throw through fail, so decode never returns a partial result.
 */
#include "core/crypto/bech32.h"

#include <array>
#include <cstdint>

#include "core/errors.h"

namespace lirma {

namespace {

constexpr std::size_t kMaxLength = 90;
constexpr std::size_t kChecksumLength = 6;
constexpr char kCharset[] = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";

// Inverse of kCharset, built at compile time: 'q' maps to 0, 'p' to 1, and -1 marks characters
// outside the set. 128 entries are enough because decode refuses characters above 126 before it
// looks them up.
constexpr std::array<std::int8_t, 128> kCharsetIndex = [] {
    std::array<std::int8_t, 128> index{};
    index.fill(-1);
    for (std::int8_t i = 0; i < 32; ++i) index[static_cast<unsigned char>(kCharset[i])] = i;
    return index;
}();

// Keeps a 30-bit remainder. The top five bits are taken off before the shift and folded back in
// through the generator values. Starting from 1 instead of 0 makes leading zero values count.
std::uint32_t polymod(const Bytes& values) {
    static constexpr std::uint32_t kGenerator[] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd,
                                                   0x2a1462b3};
    std::uint32_t checksum = 1;
    for (std::uint8_t value : values) {
        const std::uint32_t top = checksum >> 25;
        checksum = ((checksum & 0x1ffffff) << 5) ^ value;
        for (int i = 0; i < 5; ++i) {
            if ((top >> i) & 1) checksum ^= kGenerator[i];
        }
    }
    return checksum;
}

// High three bits of each character, a zero, then the low five bits of each: 'l' (108) contributes
// 3 and 12. The length of 2n + 1 is what decode uses to find where the data begins.
Bytes expandedHrp(const std::string& hrp) {
    Bytes out;
    out.reserve(hrp.size() * 2 + 1);
    for (char c : hrp) out.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) >> 5));
    out.push_back(0);
    for (char c : hrp) out.push_back(static_cast<std::uint8_t>(c & 31));
    return out;
}

[[noreturn]] void fail(const std::string& reason) {
    throw LirmaException("Invalid bech32 string: " + reason);
}

}  // namespace

std::string Bech32::encode(const std::string& hrp, const Bytes& data) {
    if (hrp.empty() || hrp.size() > 83) fail("human-readable part must be 1 to 83 characters");
    for (char c : hrp) {
        // Upper case is refused because the data part is written in lower case, and decode rejects
        // mixed text.
        if (c < 33 || c > 126 || (c >= 'A' && c <= 'Z')) fail("invalid human-readable part");
    }
    if (hrp.size() + 1 + data.size() + kChecksumLength > kMaxLength) fail("exceeds length limit");

    Bytes values = expandedHrp(hrp);
    for (std::uint8_t value : data) {
        if (value > 31) fail("data value out of range");
        values.push_back(value);
    }
    // Six zeros hold the places of the checksum. Putting the computed values there instead makes
    // polymod give exactly 1.
    values.insert(values.end(), kChecksumLength, 0);
    const std::uint32_t checksum = polymod(values) ^ 1;

    std::string out = hrp + '1';
    for (std::uint8_t value : data) out.push_back(kCharset[value]);
    for (std::size_t i = 0; i < kChecksumLength; ++i) {
        // Highest five bits first: the shifts run 25, 20, down to 0.
        out.push_back(kCharset[(checksum >> (5 * (kChecksumLength - 1 - i))) & 31]);
    }
    return out;
}

Bech32::Decoded Bech32::decode(const std::string& text) {
    if (text.size() > kMaxLength) fail("exceeds length limit");
    bool lower = false;
    bool upper = false;
    for (char c : text) {
        if (c < 33 || c > 126) fail("invalid character");
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
    }
    if (lower && upper) fail("mixed case");

    // The last "1" separates, since a prefix may contain that character while kCharset does not.
    const std::size_t separator = text.rfind('1');
    if (separator == std::string::npos) fail("missing separator");
    if (separator == 0) fail("empty human-readable part");
    if (text.size() - separator - 1 < kChecksumLength) fail("checksum too short");

    Decoded decoded;
    decoded.hrp = text.substr(0, separator);
    // The checksum is defined over the lower-case form, so upper-case text has to be folded before
    // the prefix is expanded.
    for (char& c : decoded.hrp) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    Bytes values = expandedHrp(decoded.hrp);
    for (std::size_t i = separator + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const std::int8_t value = kCharsetIndex[static_cast<unsigned char>(c)];
        if (value < 0) fail("invalid data character");
        values.push_back(static_cast<std::uint8_t>(value));
    }
    if (polymod(values) != 1) fail("invalid checksum");
    const std::size_t hrpValues = decoded.hrp.size() * 2 + 1;
    // Cuts the expanded prefix off the front (11 values for "lirma") and the checksum off the
    // back. The earlier length check ensures that six values are there to cut.
    decoded.data.assign(values.begin() + static_cast<std::ptrdiff_t>(hrpValues),
                        values.end() - static_cast<std::ptrdiff_t>(kChecksumLength));
    return decoded;
}

}  // namespace lirma
