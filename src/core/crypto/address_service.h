#pragma once

#include <string>
#include <string_view>

#include "core/bytes.h"

namespace lirma {

// Account and validator-operator addresses: bech32 over RIPEMD-160(SHA-256(public key)).
class AddressService {
public:
    // The account address of the phrase's key (the phrase is not validated).
    static std::string fromMnemonic(std::string_view phrase);
    // The account address of a 33-byte compressed public key.
    static std::string fromPublicKey(const Bytes& publicKey);
    // True only for a well-formed lower-case account address with a 20-byte payload; never throws.
    static bool validate(const std::string& address);
    // The same payload under the validator-operator prefix; throws LirmaException when the
    // input is not well-formed bech32.
    static std::string toValoperAddress(const std::string& address);
    // Regroups values of `fromBits` bits into values of `toBits` bits (both 1 to 8). Throws
    // LirmaException "Invalid value: <v>" for a value wider than `fromBits`. Without padding,
    // leftover bits are dropped unchecked.
    static Bytes convertBits(const Bytes& data, int fromBits, int toBits, bool pad);
};

}  // namespace lirma
