/*
 * Derives the wallet's secp256k1 private key from a phrase and computes public keys.
 * MnemonicService::toSeed makes the seed, deriveFromSeed splits one HMAC-SHA512 of it into master
 * key and chain code, and deriveChild then rewrites that pair once per path element. The steps
 * share two scratch buffers, each step overwriting what the last one left. Failures throw
 * LirmaException.
 */
#include "core/crypto/hd_key_service.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <secp256k1.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "core/crypto/mnemonic_service.h"
#include "core/crypto/secp256k1_context.h"
#include "core/errors.h"

namespace lirma {

namespace {

// The top bit of an index marks hardened derivation: 44' is 0x8000002c.
constexpr std::uint32_t kHardened = 0x80000000u;

// "m/44'/0" gives {0x8000002c, 0}. A bare "m" gives an empty list, which stands for the master
// key, while "m/" is refused because no digits follow the slash.
std::vector<std::uint32_t> parsePath(std::string_view path) {
    if (path.substr(0, 1) != "m") throw LirmaException("Invalid derivation path");
    path.remove_prefix(1);
    std::vector<std::uint32_t> indices;
    while (!path.empty()) {
        if (path.front() != '/') throw LirmaException("Invalid derivation path");
        path.remove_prefix(1);
        std::uint32_t index = 0;
        // from_chars accepts neither sign nor blank here and reports values too large for 32 bits.
        // Indices from 2^31 up are refused as well, so only an apostrophe can set the hardened
        // bit.
        const auto [end, error] = std::from_chars(path.data(), path.data() + path.size(), index);
        if (error != std::errc() || end == path.data() || index >= kHardened) {
            throw LirmaException("Invalid derivation path");
        }
        path.remove_prefix(static_cast<std::size_t>(end - path.data()));
        if (!path.empty() && path.front() == '\'') {
            index |= kHardened;
            path.remove_prefix(1);
        }
        indices.push_back(index);
    }
    return indices;
}

// HMAC writes 64 bytes to `out` without knowing its size, so the caller must have sized it.
void hmacSha512(std::span<const std::uint8_t> key, const std::uint8_t* data, std::size_t size,
                SecretBytes& out) {
    unsigned int written = 0;
    if (HMAC(EVP_sha512(), key.data(), static_cast<int>(key.size()), data, size, out.data(),
             &written) == nullptr ||
        written != 64) {
        throw LirmaException("Key derivation failed");
    }
}

// Replaces key and chain code by those of the child `index`, in place. `data` (37 bytes) and
// `digest` (64 bytes) are the caller's scratch buffers.
void deriveChild(ExtendedKey& key, std::uint32_t index, SecretBytes& data, SecretBytes& digest) {
    const secp256k1_context* ctx = secp256k1Context();
    // Either branch fills the first 33 bytes of `data`: a zero and the private key for a hardened
    // child, the compressed public key for a normal one.
    if (index & kHardened) {
        data[0] = 0;
        std::copy(key.privateKey.begin(), key.privateKey.end(), data.begin() + 1);
    } else {
        secp256k1_pubkey point;
        std::size_t length = 33;
        if (secp256k1_ec_pubkey_create(ctx, &point, key.privateKey.data()) != 1 ||
            secp256k1_ec_pubkey_serialize(ctx, data.data(), &length, &point,
                                          SECP256K1_EC_COMPRESSED) != 1) {
            throw LirmaException("Key derivation failed");
        }
    }
    // The index follows in big-endian order at bytes 33 to 36: 0x8000002c is stored as 80 00 00
    // 2c.
    for (int i = 0; i < 4; ++i) {
        data[33 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(index >> (24 - 8 * i));
    }
    hmacSha512(key.chainCode, data.data(), data.size(), digest);
    // child = IL + parent (mod n); fails when IL >= n or the sum is 0 (about 1 in 2^127).
    if (secp256k1_ec_seckey_tweak_add(ctx, key.privateKey.data(), digest.data()) != 1) {
        throw LirmaException("Key derivation failed");
    }
    // The old chain code keyed the HMAC above, so it may be replaced only now.
    std::copy(digest.begin() + 32, digest.end(), key.chainCode.begin());
}

}  // namespace

ExtendedKey HDKeyService::deriveFromSeed(std::span<const std::uint8_t> seed,
                                         std::string_view path) {
    static constexpr std::uint8_t kMasterKey[] = "Bitcoin seed";
    // Parsed first, so a malformed path throws before any key material exists.
    const std::vector<std::uint32_t> indices = parsePath(path);

    SecretBytes data(37);
    SecretBytes digest(64);

    ExtendedKey key;
    key.privateKey.resize(32);
    key.chainCode.resize(32);
    // The terminating zero byte of the literal is left out; including it would change every
    // derived key.
    const Bytes masterKey(kMasterKey, kMasterKey + sizeof(kMasterKey) - 1);
    hmacSha512(masterKey, seed.data(), seed.size(), digest);
    std::copy(digest.begin(), digest.begin() + 32, key.privateKey.begin());
    std::copy(digest.begin() + 32, digest.end(), key.chainCode.begin());
    // Refuses a master key that is zero or not below the curve order.
    if (secp256k1_ec_seckey_verify(secp256k1Context(), key.privateKey.data()) != 1) {
        throw LirmaException("Key derivation failed");
    }
    // Order matters, since each child becomes the parent of the next.
    for (std::uint32_t index : indices) deriveChild(key, index, data, digest);
    return key;
}

Bytes HDKeyService::publicKeyOf(std::span<const std::uint8_t> privateKey) {
    // libsecp256k1 takes a bare pointer and reads 32 bytes from it, so the length has to be
    // checked here.
    if (privateKey.size() != 32) throw LirmaException("Private key must be 32 bytes");
    const secp256k1_context* ctx = secp256k1Context();
    secp256k1_pubkey point;
    Bytes out(33);
    std::size_t length = out.size();
    if (secp256k1_ec_pubkey_create(ctx, &point, privateKey.data()) != 1 ||
        secp256k1_ec_pubkey_serialize(ctx, out.data(), &length, &point, SECP256K1_EC_COMPRESSED) !=
            1) {
        throw LirmaException("Invalid private key");
    }
    return out;
}

SecretBytes HDKeyService::derivePrivateKey(std::string_view phrase) {
    const SecretBytes seed = MnemonicService::toSeed(phrase);
    ExtendedKey key = deriveFromSeed(seed, derivationPath);
    // A member of a local is not moved implicitly; without std::move the key would be copied.
    return std::move(key.privateKey);
}

Bytes HDKeyService::derivePublicKey(std::string_view phrase) {
    // The private key is a temporary, destroyed once publicKeyOf has returned.
    return publicKeyOf(derivePrivateKey(phrase));
}

}  // namespace lirma
