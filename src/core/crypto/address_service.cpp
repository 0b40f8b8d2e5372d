/*
 * Turns a public key into a bech32 account address, and checks such addresses or moves them to
 * another prefix. The key is hashed down to a 20-byte payload, which convertBits regroups from
 * 8-bit to 5-bit values because bech32 carries five bits per character; validate goes the opposite
 * way.
 */
#include "core/crypto/address_service.h"

#include <openssl/evp.h>

#include <cstdint>

#include "core/config/constants.h"
#include "core/crypto/bech32.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/tx_signer.h"
#include "core/errors.h"

namespace lirma {

std::string AddressService::fromMnemonic(std::string_view phrase) {
    return fromPublicKey(HDKeyService::derivePublicKey(phrase));
}

std::string AddressService::fromPublicKey(const Bytes& publicKey) {
    // The hash depends on the key's encoding: the 65-byte uncompressed form of the same key would
    // give another address.
    if (publicKey.size() != 33) throw LirmaException("Public key must be 33 bytes");
    const Bytes sha = TxSigner::sha256Hash(publicKey);
    Bytes payload(20);
    unsigned int length = 0;
    // OpenSSL can be built or configured without RIPEMD-160, so this can fail for reasons
    // unrelated to the key.
    if (EVP_Digest(sha.data(), sha.size(), payload.data(), &length, EVP_ripemd160(), nullptr) !=
            1 ||
        length != payload.size()) {
        throw LirmaException("RIPEMD-160 unavailable");
    }
    return Bech32::encode(std::string(constants::addressPrefix), convertBits(payload, 8, 5, true));
}

bool AddressService::validate(const std::string& address) {
    const std::string prefix = std::string(constants::addressPrefix) + "1";
    // Rejects upper-case text too, which Bech32::decode by itself accepts.
    if (address.rfind(prefix, 0) != 0) return false;
    try {
        const Bech32::Decoded decoded = Bech32::decode(address);
        // Still needed after the prefix test: the last "1" is the separator, so "lirma1x1..."
        // decodes to the prefix "lirma1x".
        if (decoded.hrp != constants::addressPrefix) return false;
        return convertBits(decoded.data, 5, 8, false).size() == 20;
    } catch (const LirmaException&) {
        return false;
    }
}

std::string AddressService::toValoperAddress(const std::string& address) {
    const Bech32::Decoded decoded = Bech32::decode(address);
    // The 5-bit groups carry over unchanged, but the checksum covers the prefix and is computed
    // anew.
    return Bech32::encode(std::string(constants::valoperPrefix), decoded.data);
}

Bytes AddressService::convertBits(const Bytes& data, int fromBits, int toBits, bool pad) {
    if (fromBits < 1 || fromBits > 8 || toBits < 1 || toBits > 8) {
        throw LirmaException("Invalid bit width");
    }
    std::uint64_t accumulator = 0;
    int bits = 0;
    const std::uint64_t mask = (std::uint64_t{1} << toBits) - 1;
    Bytes out;
    out.reserve(
        data.size() * static_cast<std::size_t>(fromBits) / static_cast<std::size_t>(toBits) + 1);
    for (std::uint8_t value : data) {
        if ((value >> fromBits) != 0)
            throw LirmaException("Invalid value: " + std::to_string(value));
        accumulator = (accumulator << fromBits) | value;
        bits += fromBits;
        // At most seven bits wait between rounds, so older bits shifted out of the accumulator
        // were already emitted. From 8 to 5 bits, 0xff emits 31 and keeps 111, which padding turns
        // into 11100 = 28.
        while (bits >= toBits) {
            bits -= toBits;
            out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & mask));
        }
    }
    if (pad && bits > 0) {
        out.push_back(static_cast<std::uint8_t>((accumulator << (toBits - bits)) & mask));
    }
    return out;
}

}  // namespace lirma
