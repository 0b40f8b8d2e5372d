/*
 * Checks key derivation in two stages: from a seed along a path, against published extended keys,
 * and from a phrase to its private and public key, against fixture wallets. The extended keys are
 * unpacked by a decoder local to the test, so expected values do not pass through the code being
 * tested. The remaining tests cover refused paths, phrases taken as they are, and the range of a
 * private key.
 */
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/errors.h"
#include "core/json.h"
#include "support/fixtures.h"

using namespace lirma;

namespace {

// Decodes a base58check extended private key into its 78 payload bytes; fails the test when the
// text or its checksum is wrong, so a mistyped vector cannot pass by accident.
Bytes decodeBase58Check(std::string_view text) {
    static constexpr std::string_view alphabet =
        "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
    Bytes number;  // big-endian
    for (char c : text) {
        const std::size_t digit = alphabet.find(c);
        EXPECT_NE(digit, std::string_view::npos) << c;
        unsigned carry = static_cast<unsigned>(digit);
        // Multiplies the number by 58 and adds the digit, from the lowest byte up. With the single
        // byte 5 and digit 3, 5 * 58 + 3 is 293, or 0x125: 0x25 stays and 1 is carried.
        for (auto it = number.rbegin(); it != number.rend(); ++it) {
            carry += 58u * *it;
            *it = static_cast<std::uint8_t>(carry & 0xff);
            carry >>= 8;
        }
        // A carry left over becomes a new leading byte. A zero digit on an empty number adds none,
        // so leading 1s, which stand for zero bytes, would be lost; the text must encode a number
        // whose first byte is not zero, as extended private keys do.
        for (; carry > 0; carry >>= 8) {
            number.insert(number.begin(), static_cast<std::uint8_t>(carry & 0xff));
        }
    }
    EXPECT_EQ(number.size(), 82u);
    // The fatal assertions of the test library cannot be used in a function that returns a value.
    // The empty result makes the caller's 78-byte assertion stop the test instead.
    if (number.size() != 82u) return {};
    const Bytes payload(number.begin(), number.end() - 4);
    unsigned char once[SHA256_DIGEST_LENGTH];
    unsigned char twice[SHA256_DIGEST_LENGTH];
    // The last four of the 82 bytes are the first four of a double SHA-256 over the payload.
    SHA256(payload.data(), payload.size(), once);
    SHA256(once, sizeof once, twice);
    EXPECT_TRUE(std::equal(number.end() - 4, number.end(), twice)) << "checksum of " << text;
    return payload;
}

}  // namespace

// The published BIP-32 test vectors 1 and 2 through the derivation that wallets use.
TEST(HDKeyService, DerivationFollowsPublishedVectors) {
    const std::string seed1 = "000102030405060708090a0b0c0d0e0f";
    const std::string seed2 =
        "fffcf9f6f3f0edeae7e4e1dedbd8d5d2cfccc9c6c3c0bdbab7b4b1aeaba8a5a29f9c999693908d8a8784817e7b"
        "7875726f6c696663605d5a5754514e4b484542";
    // The seed is held by reference, so the seed strings must outlive the table.
    struct Case {
        const std::string& seed;
        const char* path;
        const char* xprv;
    };
    // Within a seed each path extends the one before it, and each is derived from the seed again,
    // so the first failing row points at the broken step. The rows mix hardened and plain steps
    // and reach 2147483647, the largest index a path may name.
    const Case cases[] = {
        {seed1, "m",
         "xprv9s21ZrQH143K3QTDL4LXw2F7HEK3wJUD2nW2nRk4stbPy6cq3jPPqjiChkVvvNKmPGJxWUtg6LnF5kejMRNNU"
         "3TGtRBeJgk33yuGBxrMPHi"},
        {seed1, "m/0'",
         "xprv9uHRZZhk6KAJC1avXpDAp4MDc3sQKNxDiPvvkX8Br5ngLNv1TxvUxt4cV1rGL5hj6KCesnDYUhd7oWgT11eZG"
         "7XnxHrnYeSvkzY7d2bhkJ7"},
        {seed1, "m/0'/1",
         "xprv9wTYmMFdV23N2TdNG573QoEsfRrWKQgWeibmLntzniatZvR9BmLnvSxqu53Kw1UmYPxLgboyZQaXwTCg8MSY3"
         "H2EU4pWcQDnRnrVA1xe8fs"},
        {seed1, "m/0'/1/2'",
         "xprv9z4pot5VBttmtdRTWfWQmoH1taj2axGVzFqSb8C9xaxKymcFzXBDptWmT7FwuEzG3ryjH4ktypQSAewRiNMjA"
         "NTtpgP4mLTj34bhnZX7UiM"},
        {seed1, "m/0'/1/2'/2",
         "xprvA2JDeKCSNNZky6uBCviVfJSKyQ1mDYahRjijr5idH2WwLsEd4Hsb2Tyh8RfQMuPh7f7RtyzTtdrbdqqsunu5M"
         "m3wDvUAKRHSC34sJ7in334"},
        {seed1, "m/0'/1/2'/2/1000000000",
         "xprvA41z7zogVVwxVSgdKUHDy1SKmdb533PjDz7J6N6mV6uS3ze1ai8FHa8kmHScGpWmj4WggLyQjgPie1rFSruoU"
         "ihUZREPSL39UNdE3BBDu76"},
        {seed2, "m",
         "xprv9s21ZrQH143K31xYSDQpPDxsXRTUcvj2iNHm5NUtrGiGG5e2DtALGdso3pGz6ssrdK4PFmM8NSpSBHNqPqm55"
         "Qn3LqFtT2emdEXVYsCzC2U"},
        {seed2, "m/0",
         "xprv9vHkqa6EV4sPZHYqZznhT2NPtPCjKuDKGY38FBWLvgaDx45zo9WQRUT3dKYnjwih2yJD9mkrocEZXo1ex8G81"
         "dwSM1fwqWpWkeS3v86pgKt"},
        {seed2, "m/0/2147483647'",
         "xprv9wSp6B7kry3Vj9m1zSnLvN3xH8RdsPP1Mh7fAaR7aRLcQMKTR2vidYEeEg2mUCTAwCd6vnxVrcjfy2kRgVsFa"
         "wNzmjuHc2YmYRmagcEPdU9"},
        {seed2, "m/0/2147483647'/1",
         "xprv9zFnWC6h2cLgpmSA46vutJzBcfJ8yaJGg8cX1e5StJh45BBciYTRXSd25UEPVuesF9yog62tGAQtHjXajPPdb"
         "RCHuWS6T8XA2ECKADdw4Ef"},
        {seed2, "m/0/2147483647'/1/2147483646'",
         "xprvA1RpRA33e1JQ7ifknakTFpgNXPmW2YvmhqLQYMmrj4xJXXWYpDPS3xz7iAxn8L39njGVyuoseXzU6rcxFLJ8H"
         "FsTjSyQbLYnMpCqE2VbFWc"},
        {seed2, "m/0/2147483647'/1/2147483646'/2",
         "xprvA2nrNbFZABcdryreWet9Ea4LvTJcGsqrMzxHx98MMrotbir7yrKCEXw7nadnHM8Dq38EGfSh6dqA9QWTyefML"
         "EcBYJUuekgW4BYPJcr9E7j"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Bytes payload = decodeBase58Check(c.xprv);
        ASSERT_EQ(payload.size(), 78u);
        // version(4) depth(1) parent fingerprint(4) child number(4) chain code(32) 0x00 key(32)
        const Bytes chainCode(payload.begin() + 13, payload.begin() + 45);
        // The fields before the chain code take 4 + 1 + 4 + 4 = 13 bytes, so it ends at 45. Byte
        // 45 is the zero in front of the key, which therefore starts at 46.
        const Bytes privateKey(payload.begin() + 46, payload.end());
        const ExtendedKey key = HDKeyService::deriveFromSeed(fromHex(c.seed), c.path);
        EXPECT_EQ(toHex(key.chainCode), toHex(chainCode));
        EXPECT_EQ(toHex(key.privateKey), toHex(privateKey));
    }
}

TEST(HDKeyService, MalformedPathIsRefused) {
    const Bytes seed = fromHex("000102030405060708090a0b0c0d0e0f");
    // Hardening is written only with one apostrophe, so the h form and a doubled mark are refused.
    // 2147483648 is where hardened numbers begin and would otherwise mean the same as 0', while
    // 4294967296 would wrap to 0 in 32 bits.
    for (const char* path : {"", "M/0", "/0", "m/", "m//0", "m/x", "m/0''", "m/-1", "m/0/",
                             "m/2147483648", "m/4294967296", "m/0h"}) {
        EXPECT_THROW(HDKeyService::deriveFromSeed(seed, path), LirmaException) << path;
    }
}

// Keys of fixed phrases against an independent Cosmos-SDK client's derivation.
TEST(HDKeyService, WalletKeysMatchIndependentDerivation) {
    const Json wallets = Json::parse(test::readFixture("crypto/wallets.json"));
    // With an empty fixture the loop would check nothing and the test would pass.
    ASSERT_FALSE(wallets.empty());
    for (const Json& w : wallets) {
        const std::string mnemonic = w["mnemonic"].get<std::string>();
        SCOPED_TRACE(mnemonic);
        const SecretBytes privateKey = HDKeyService::derivePrivateKey(mnemonic);
        const Bytes publicKey = HDKeyService::derivePublicKey(mnemonic);
        EXPECT_EQ(toHex(privateKey), w["privateKey"].get<std::string>());
        EXPECT_EQ(toHex(publicKey), w["publicKey"].get<std::string>());
        // The length is asserted first because the next line reads the first byte. In a compressed
        // key that byte is 2 or 3, for an even or odd y coordinate, and 32 bytes of x follow.
        ASSERT_EQ(publicKey.size(), 33u);
        EXPECT_TRUE(publicKey[0] == 0x02 || publicKey[0] == 0x03);
        // Both routes to the public key must agree: straight from the phrase, and from the private
        // key already derived.
        EXPECT_EQ(HDKeyService::publicKeyOf(privateKey), publicKey);
        EXPECT_EQ(HDKeyService::derivePrivateKey(mnemonic), privateKey) << "not deterministic";
    }
}

TEST(HDKeyService, AnyTextGivesItsOwnKey) {
    // The first fixture phrase has to start with abandon and a space. One variant below cuts those
    // eight characters and puts the word back with two spaces, so that only the spacing differs.
    const std::string phrase = Json::parse(test::readFixture("crypto/wallets.json"))[0]["mnemonic"];
    const SecretBytes key = HDKeyService::derivePrivateKey(phrase);
    // The phrase is not validated or normalised: spacing alone gives another key.
    for (const std::string& other : {phrase + " ", " " + phrase, "abandon  " + phrase.substr(8),
                                     std::string(), std::string("not words")}) {
        const SecretBytes otherKey = HDKeyService::derivePrivateKey(other);
        // Even the empty phrase gives a full 32-byte key, so a caller gets no error for a mistyped
        // phrase here and must validate it separately.
        EXPECT_EQ(otherKey.size(), 32u);
        EXPECT_NE(otherKey, key) << '"' << other << '"';
    }
}

TEST(HDKeyService, PublicKeyOfRefusesAnInvalidPrivateKey) {
    // A private key is 32 bytes with a value from 1 to one below the order of secp256k1. The three
    // texts are zero, the order itself, and a key one byte short.
    for (const std::string& hex :
         {std::string(64, '0'),
          std::string("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141"),
          std::string(62, '1')}) {
        EXPECT_THROW(HDKeyService::publicKeyOf(fromHex(hex)), LirmaException) << hex;
    }
}
