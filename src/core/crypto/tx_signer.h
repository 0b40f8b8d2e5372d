#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include "core/bytes.h"

namespace lirma {

// secp256k1 ECDSA over an already hashed sign document: RFC 6979 nonce, low-S, 64-byte r||s.
class TxSigner {
public:
    static Bytes sha256Hash(const Bytes& data);
    // `hash` is used as is (never hashed again); returns r (32 bytes) followed by s (32 bytes).
    static Bytes sign(const Bytes& hash, std::span<const std::uint8_t> privateKey);
    static boost::multiprecision::cpp_int bytesToBigInt(const Bytes& bytes);
    static Bytes bigIntToBytes(const boost::multiprecision::cpp_int& value);
};

}  // namespace lirma
