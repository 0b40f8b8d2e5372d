#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lirma {

using Bytes = std::vector<std::uint8_t>;

// Lower-case hexadecimal text of the bytes.
std::string toHex(const Bytes& bytes);
// Parses hexadecimal text (either case, even length); throws LirmaException otherwise.
Bytes fromHex(std::string_view hex);

// Standard base64 with padding.
std::string toBase64(const Bytes& bytes);
// Decodes standard base64; throws LirmaException on malformed text.
Bytes fromBase64(std::string_view text);

Bytes toBytes(std::string_view text);

// Overwrites the buffer with zeros in a way the optimiser cannot drop.
void secureWipe(Bytes& bytes);
void secureWipe(std::string& text);

// Wipes a buffer when the scope that owns it ends, whatever way it ends.
class WipeOnExit {
public:
    explicit WipeOnExit(Bytes& bytes) : bytes_(bytes) {}
    ~WipeOnExit() { secureWipe(bytes_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    Bytes& bytes_;
};

}  // namespace lirma
