/*
 * Hashes bytes with SHA-256, signs a finished digest with libsecp256k1, and converts between
 * big-endian bytes and big integers. Hashing and signing are separate steps, so the caller passes
 * the digest on.
 */
#include "core/crypto/tx_signer.h"

#include <openssl/sha.h>
#include <secp256k1.h>

#include "core/crypto/secp256k1_context.h"
#include "core/errors.h"

namespace lirma {

Bytes TxSigner::sha256Hash(const Bytes& data) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(data.data(), data.size(), digest.data());
    return digest;
}

Bytes TxSigner::sign(const Bytes& hash, std::span<const std::uint8_t> privateKey) {
    if (hash.size() != 32) throw LirmaException("Message hash must be 32 bytes");
    if (privateKey.size() != 32) throw LirmaException("Private key must be 32 bytes");
    secp256k1_ecdsa_signature signature;
    // A null nonce function selects RFC 6979 (HMAC-SHA256); libsecp256k1 always returns low-S.
    if (secp256k1_ecdsa_sign(secp256k1Context(), &signature, hash.data(), privateKey.data(),
                             nullptr, nullptr) != 1) {
        // Reached for a 32-byte key that is zero or not below the curve order, which the length
        // check cannot catch.
        throw LirmaException("Signing failed");
    }
    Bytes compact(64);
    secp256k1_ecdsa_signature_serialize_compact(secp256k1Context(), compact.data(), &signature);
    return compact;
}

boost::multiprecision::cpp_int TxSigner::bytesToBigInt(const Bytes& bytes) {
    boost::multiprecision::cpp_int value = 0;
    // Most significant byte first: {0x01, 0x02} gives (1 << 8) | 2 = 258; empty input gives 0.
    for (auto b : bytes) value = (value << 8) | b;
    return value;
}

Bytes TxSigner::bigIntToBytes(const boost::multiprecision::cpp_int& value) {
    Bytes out(32);
    boost::multiprecision::cpp_int x = value;
    // Filled from the end, so 258 becomes 30 zero bytes, 0x01, 0x02; bits above the low 256 are
    // dropped.
    for (int i = 31; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x & 0xff);
        x >>= 8;
    }
    return out;
}

}  // namespace lirma
