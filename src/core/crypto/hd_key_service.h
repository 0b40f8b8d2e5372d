#pragma once

#include <string>
#include <string_view>

#include "core/bytes.h"

namespace lirma {

// A BIP-32 private key with its chain code, both in secret memory.
struct ExtendedKey {
    SecretBytes privateKey;  // 32 bytes
    SecretBytes chainCode;   // 32 bytes
};

// The wallet's one secp256k1 key pair, derived afresh from the phrase on every call: nothing is
// cached, so no seed or key outlives the operation that needed it. Stateless.
class HDKeyService {
public:
    static constexpr std::string_view derivationPath = "m/44'/1200'/0'/0/0";

    // The phrase is not validated: any text gives some key.
    static SecretBytes derivePrivateKey(std::string_view phrase);
    // Compressed SEC1 form, 33 bytes.
    static Bytes derivePublicKey(std::string_view phrase);

    // BIP-32 private derivation from a seed along a path such as "m/0'/1/2'".
    static ExtendedKey deriveFromSeed(std::span<const std::uint8_t> seed, std::string_view path);
    // The compressed public key (33 bytes) of a 32-byte private key.
    static Bytes publicKeyOf(std::span<const std::uint8_t> privateKey);
};

}  // namespace lirma
