#pragma once

#include <string>
#include <string_view>

#include "core/bytes.h"

namespace lirma {

// A BIP-32 private key with its chain code. Both are wiped when the value ends.
struct ExtendedKey {
    Bytes privateKey;  // 32 bytes
    Bytes chainCode;   // 32 bytes

    ExtendedKey() = default;
    ExtendedKey(ExtendedKey&&) = default;
    ExtendedKey& operator=(ExtendedKey&&) = default;
    ExtendedKey(const ExtendedKey&) = delete;
    ExtendedKey& operator=(const ExtendedKey&) = delete;
    ~ExtendedKey() {
        secureWipe(privateKey);
        secureWipe(chainCode);
    }
};

// The wallet's one secp256k1 key pair, derived afresh from the phrase on every call: nothing is
// cached, so no seed or key outlives the operation that needed it. Stateless.
class HDKeyService {
public:
    static constexpr std::string_view derivationPath = "m/44'/1200'/0'/0/0";

    // The phrase is not validated: any text gives some key.
    static Bytes derivePrivateKey(const std::string& phrase);
    // Compressed SEC1 form, 33 bytes.
    static Bytes derivePublicKey(const std::string& phrase);

    // BIP-32 private derivation from a seed along a path such as "m/0'/1/2'".
    static ExtendedKey deriveFromSeed(const Bytes& seed, std::string_view path);
    // The compressed public key (33 bytes) of a 32-byte private key.
    static Bytes publicKeyOf(const Bytes& privateKey);
};

}  // namespace lirma
