/*
 * Pins the signer to exact output: a key and a hash must give the same 64 bytes each time, r then
 * s, both 32 bytes big-endian, with s in the lower half of the curve order. Expected values come
 * from a table and a JSON fixture; the fixture's signatures are also verified through the
 * secp256k1 library with the public key from HDKeyService. The conversions that build keys and
 * read s back have their own test, and the last one covers hashes and keys that must be refused.
 */
#include <gtest/gtest.h>
#include <secp256k1.h>

#include <string>

#include "core/bytes.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/secp256k1_context.h"
#include "core/crypto/tx_signer.h"
#include "core/errors.h"
#include "core/json.h"
#include "support/fixtures.h"

using namespace lirma;
using boost::multiprecision::cpp_int;

namespace {

// The order n of the curve. Valid private keys run from 1 to n - 1, so n itself serves below as
// the first key that is too large.
const cpp_int curveOrder("0xfffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");

// The signature and hash go to the library as bare pointers, so the caller must make sure they
// hold 64 and 32 bytes; only the public key's length is checked here.
bool verifies(const Bytes& signature, const Bytes& hash, const Bytes& publicKey) {
    const secp256k1_context* ctx = secp256k1Context();
    secp256k1_pubkey key;
    secp256k1_ecdsa_signature sig;
    // The order matters: each parse fills a struct that the verification reads, and && stops at
    // the first failure, before an unfilled one is used.
    return secp256k1_ec_pubkey_parse(ctx, &key, publicKey.data(), publicKey.size()) == 1 &&
           secp256k1_ecdsa_signature_parse_compact(ctx, &sig, signature.data()) == 1 &&
           secp256k1_ecdsa_verify(ctx, &sig, hash.data(), &key) == 1;
}

}  // namespace

// Deterministic secp256k1 vectors (RFC 6979 nonce, SHA-256 of the message). In all but the
// last the raw s is above n / 2, so the expected s is n - s.
TEST(TxSigner, DeterministicNonceVectorsAfterLowS) {
    struct Case {
        const char* key;
        const char* message;
        const char* r;
        const char* s;
    };
    // The keys 1 and n - 1 are the two ends of the valid range. r and s are written as 64 digits
    // without a prefix because they are joined and compared as text, leading zeros included.
    const Case cases[] = {
        {"0x1", "Satoshi Nakamoto",
         "934b1ea10a4b3c1757e2b0c017d0b6143ce3c9a7e6a4a49860d7a6ab210ee3d8",
         "2442ce9d2b916064108014783e923ec36b49743e2ffa1c4496f01a512aafd9e5"},
        {"0x1", "All those moments will be lost in time, like tears in rain. Time to die...",
         "8600dbd41e348fe5c9465ab92d23e3db8b98b873beecd930736488696438cb6b",
         "547fe64427496db33bf66019dacbf0039c04199abb0122918601db38a72cfc21"},
        {"0xfffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364140", "Satoshi Nakamoto",
         "fd567d121db66e382991534ada77a6bd3106f0a1098c231e47993447cd6af2d0",
         "6b39cd0eb1bc8603e159ef5c20a5c8ad685a45b06ce9bebed3f153d10d93bed5"},
        {"0xf8b8af8ce3c7cca5e300d33939540c10d45ce001b8f252bfbc57ba0342904181", "Alan Turing",
         "7063ae83e7f62bbb171798131b4a0564b956930092b33b07b395615d9ec7e15c",
         "58dfcc1e00a35e1572f366ffe34ba0fc47db1e7189759b9fb233c5b05ab388ea"},
        {"0xe91671c46231f833a6406ccbea0e3e392c76c167bac1cb013f6f1013980455c2",
         "There is a computer disease that anybody who works with computers knows about. It's a "
         "very serious disease and it interferes completely with the work. The trouble with "
         "computers is that you 'play' with them!",
         "b552edd27580141f3b2a5463048cb7cd3e047b97c9f98076c32dbdf85a68718b",
         "279fa72dd19bfae05577e06c7c0c1900c371fcd5893f7e1d56a37d30174671f6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Bytes hash = TxSigner::sha256Hash(toBytes(c.message));
        // sign takes a finished hash, not the message, and a key of exactly 32 bytes, so the
        // number 1 has to be padded first.
        const Bytes signature = TxSigner::sign(hash, TxSigner::bigIntToBytes(cpp_int(c.key)));
        EXPECT_EQ(toHex(signature), std::string(c.r) + c.s);
    }
}

// Signatures of an independent implementation, including one whose r is below 2^248.
TEST(TxSigner, SignaturesMatchIndependentImplementationAndVerify) {
    const Json signatures = Json::parse(test::readFixture("crypto/signatures.json"));
    ASSERT_FALSE(signatures.empty());
    bool sawShortR = false;
    for (const Json& entry : signatures) {
        const Bytes key = fromHex(entry["privateKey"].get<std::string>());
        const Bytes hash = fromHex(entry["hash"].get<std::string>());
        const Bytes signature = TxSigner::sign(hash, key);
        // Must stop the test on failure: the checks below read fixed offsets and pass the bare
        // pointer on.
        ASSERT_EQ(signature.size(), 64u);
        EXPECT_EQ(toHex(signature), entry["signature"].get<std::string>());
        EXPECT_EQ(TxSigner::sign(hash, key), signature) << "not deterministic";
        EXPECT_TRUE(verifies(signature, hash, HDKeyService::publicKeyOf(key)));
        const Bytes s(signature.begin() + 32, signature.end());
        // s and n - s both satisfy the signature equation, and the lower one is required. n is
        // odd, so the shift gives (n - 1) / 2, the largest value allowed: with an order of 7, 3
        // passes and 4 would have to become 3.
        EXPECT_LE(TxSigner::bytesToBigInt(s), curveOrder >> 1);
        // An r below 2^248 has a zero first byte. An encoder that dropped it would return 63 bytes
        // and shift s, which only such an entry can reveal.
        sawShortR = sawShortR || signature[0] == 0;
    }
    EXPECT_TRUE(sawShortR) << "the fixture lost its case of r below 2^248";
}

TEST(TxSigner, BigIntegerConversions) {
    EXPECT_EQ(TxSigner::bytesToBigInt(Bytes(32, 0)), 0);
    EXPECT_EQ(TxSigner::bytesToBigInt(Bytes{}), 0);
    // Big-endian: 1 * 256 + 0.
    EXPECT_EQ(TxSigner::bytesToBigInt(Bytes{0x01, 0x00}), 256);
    Bytes one(32, 0);
    one[31] = 1;
    EXPECT_EQ(TxSigner::bigIntToBytes(1), one);
    EXPECT_EQ(TxSigner::bigIntToBytes(0), Bytes(32, 0));
    // Bits above the 256th are dropped.
    EXPECT_EQ(TxSigner::bigIntToBytes((cpp_int(1) << 256) + 1), one);
    // The conversion does not reduce modulo n; if it did, the order would come out as 32 zero
    // bytes.
    const Bytes order = TxSigner::bigIntToBytes(curveOrder);
    EXPECT_EQ(toHex(order), "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
    EXPECT_EQ(TxSigner::bytesToBigInt(order), curveOrder);
    EXPECT_EQ(toHex(TxSigner::sha256Hash(Bytes{})),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(TxSigner, MalformedInputFailsWithoutSigning) {
    // This hash and the key 1 are both acceptable, so each throw below comes from the one argument
    // that was changed.
    const Bytes hash(32, 7);
    const Bytes key = TxSigner::bigIntToBytes(1);
    EXPECT_THROW(TxSigner::sign(Bytes(31, 7), key), LirmaException);
    EXPECT_THROW(TxSigner::sign(Bytes(33, 7), key), LirmaException);
    // A short key is refused rather than padded, so a key that lost a leading zero byte fails
    // instead of signing.
    EXPECT_THROW(TxSigner::sign(hash, Bytes(31, 1)), LirmaException);
    EXPECT_THROW(TxSigner::sign(hash, Bytes{}), LirmaException);
    // Keys that no derivation can produce: the library refuses them and the failure is passed on.
    EXPECT_THROW(TxSigner::sign(hash, Bytes(32, 0)), LirmaException);
    EXPECT_THROW(TxSigner::sign(hash, TxSigner::bigIntToBytes(curveOrder)), LirmaException);
}
