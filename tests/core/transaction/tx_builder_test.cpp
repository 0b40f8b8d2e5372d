/*
 * Checks how a transaction is put together and signed, from the inner parts outwards. Messages
 * become a body, the public key and sequence become the auth info, and both go with the account
 * number into the sign doc, whose SHA-256 hash is signed; body, auth info and signature then form
 * the base64 result. The early tests pin each part to exact bytes, the later ones take a finished
 * transaction apart, verify its signature and compare everything with a stored fixture. The last
 * one covers the memo limits.
 */
#include <gtest/gtest.h>
#include <secp256k1.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/secp256k1_context.h"
#include "core/crypto/tx_signer.h"
#include "core/errors.h"
#include "core/json.h"
#include "core/transaction/msg_collateral.h"
#include "core/transaction/msg_grant.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/msg_unjail.h"
#include "core/transaction/msg_vote.h"
#include "core/transaction/tx_builder.h"
#include "core/transaction/tx_memo.h"
#include "support/fixtures.h"
#include "support/proto_reader.h"

using namespace lirma;
using lirma::test::decodeProto;

namespace {

using MessageList = std::vector<std::shared_ptr<const TxMessage>>;

const std::string kAddress = "lirma1kawjfxqpg7cj59vm7c2ug7rd2mszrn9mzmljvd";
const std::string kGrantee = "lirma1znxa49nz5svetk2ymdxsf083eu0ly5qh7vlyp8";

// Derives the 33-byte compressed key with libsecp256k1 directly, so the expected key does not come
// from the code under test. A bad private key is recorded as a failure, but the function still
// goes on.
Bytes publicKeyOf(const Bytes& privateKey) {
    secp256k1_pubkey pubkey;
    EXPECT_EQ(secp256k1_ec_pubkey_create(secp256k1Context(), &pubkey, privateKey.data()), 1);
    Bytes out(33);
    // In and out parameter: it passes the room in the buffer and receives the bytes written, 33
    // for the compressed form.
    std::size_t size = out.size();
    secp256k1_ec_pubkey_serialize(secp256k1Context(), out.data(), &size, &pubkey,
                                  SECP256K1_EC_COMPRESSED);
    return out;
}

// Expects a 64-byte compact signature, r then s, and a hash that is already computed: the library
// verifies the 32 bytes it gets and does no hashing of its own. A wrong length or an input that
// cannot be parsed counts as not verified. The length is tested first because the compact parser
// takes no size and would read 64 bytes regardless.
bool verifies(const Bytes& publicKey, const Bytes& hash, const Bytes& signature) {
    secp256k1_pubkey pubkey;
    secp256k1_ecdsa_signature sig;
    if (signature.size() != 64 ||
        secp256k1_ec_pubkey_parse(secp256k1Context(), &pubkey, publicKey.data(),
                                  publicKey.size()) != 1 ||
        secp256k1_ecdsa_signature_parse_compact(secp256k1Context(), &sig, signature.data()) != 1) {
        return false;
    }
    // libsecp256k1 accepts only low-S signatures here, as the chain does.
    return secp256k1_ecdsa_verify(secp256k1Context(), &sig, hash.data(), &pubkey) == 1;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const Bytes& testPrivateKey() {
    static const Bytes key =
        fromHex("2747c3267d691b3428c90317ab0b7d03d6205ff05f56c86c839b9fdefb9a758c");
    return key;
}

// Takes milliseconds since the clock's epoch as decimal text; text that does not start with a
// number makes std::stoll throw.
std::chrono::system_clock::time_point fromMillis(const std::string& ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(std::stoll(ms)));
}

// Rebuilds the wallet's messages from a fixture case's description.
MessageList messagesOf(const Json& testCase) {
    MessageList list;
    // Such a case names only the two addresses and the time, and buildMlOpsGrants makes the whole
    // list from them. Any "messages" entry is then ignored. The time comes from the fixture
    // because the stored bytes can match only if the grants are built for that same moment.
    if (testCase.contains("mlOpsGrants")) {
        const Json& g = testCase["mlOpsGrants"];
        for (auto& grant : buildMlOpsGrants(g["granter"], g["grantee"],
                                            fromMillis(g["nowMs"].get<std::string>()))) {
            list.push_back(std::make_shared<MsgGrant>(std::move(grant)));
        }
        return list;
    }
    for (const Json& m : testCase["messages"]) {
        const std::string kind = m["kind"];
        if (kind == "send") {
            list.push_back(std::make_shared<MsgSend>(m["fromAddress"], m["toAddress"], "nlirma",
                                                     m["amountNlirma"]));
        } else if (kind == "vote") {
            // Option numbers count from 1 and the table from 0, so option 1 reads index 0.
            const VoteOption option = kVoteOptions.at(m["optionNumber"].get<std::size_t>() - 1);
            list.push_back(std::make_shared<MsgVote>(
                std::stoull(m["proposalId"].get<std::string>()), m["voter"], option));
        } else if (kind == "grant") {
            list.push_back(
                std::make_shared<MsgGrant>(m["granter"], m["grantee"], m["msgTypeUrl"],
                                           fromMillis(m["expirationMs"].get<std::string>())));
        } else if (kind == "unjail") {
            list.push_back(std::make_shared<MsgUnjail>(m["validatorAddress"]));
        } else if (kind == "depositCollateral") {
            list.push_back(
                std::make_shared<MsgDepositCollateral>(m["address"], "nlirma", m["amountNlirma"]));
        } else if (kind == "withdrawCollateral") {
            list.push_back(
                std::make_shared<MsgWithdrawCollateral>(m["address"], "nlirma", m["amountNlirma"]));
        } else {
            // Marks the test as failed without stopping it, so the list comes back one message
            // short and the byte comparisons fail as well.
            ADD_FAILURE() << "unknown message kind " << kind;
        }
    }
    return list;
}

// Leaves out the time that messagesOf passes, so callers compare against this same list and not
// against fixed bytes.
MessageList mlOpsGrantList() {
    MessageList list;
    for (auto& grant : buildMlOpsGrants(kAddress, kGrantee)) {
        list.push_back(std::make_shared<MsgGrant>(std::move(grant)));
    }
    return list;
}

}  // namespace

// The nested lengths have to add up. The key's Any is 2 + 31 + 2 + 35 = 70 bytes, hence 0a46; with
// that two-byte header, six bytes of mode info and two for sequence 0 the signer info is 80, hence
// 0a50. Sequence 300 takes one byte more, hence 0a51.
TEST(TxBuilder, AuthInfoHoldsKeyDirectModeSequenceAndGasOnlyFee) {
    const Bytes publicKey = publicKeyOf(testPrivateKey());
    const std::string pubKeyAny =
        "0a1f" + toHex(toBytes("/cosmos.crypto.secp256k1.PubKey")) + "12230a21" + toHex(publicKey);
    const std::string modeInfo = "12040a020801";
    // Holds a single varint in field 2 and no field 1, so no coin amount is written.
    const std::string fee = "12081080c0caf384a302";
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "0a500a46" + pubKeyAny + modeInfo + "1800" + fee},  // sequence 0 is written
        {300, "0a510a46" + pubKeyAny + modeInfo + "18ac02" + fee},
    };
    for (const auto& [sequence, hex] : cases) {
        EXPECT_EQ(toHex(TxBuilder::buildAuthInfo(publicKey, sequence)), hex) << sequence;
    }
}

// Zero is left out here although the auth info writes a zero sequence. Both follow from what has
// to be signed: one extra or missing field changes the hash, and the signature no longer fits.
TEST(TxBuilder, SignDocWritesTheAccountNumberOnlyWhenNotZero) {
    const Bytes body{0x0a, 0x00};
    const Bytes authInfo{0x12, 0x00};
    const std::string head =
        "0a020a00"
        "12021200"
        "1a0d" +
        toHex(toBytes("lirma-mainnet"));
    // The account number is field 4, tag 0x20. 184467 is 19 + 33 * 128 + 11 * 16384, which gives
    // the bytes 93 a1 0b.
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, head}, {1, head + "2001"}, {184467, head + "2093a10b"}};
    for (const auto& [accountNumber, hex] : cases) {
        // The auth info is passed before the body, yet the body is written first, as field 1. Both
        // have the same type, so swapped arguments would still compile.
        EXPECT_EQ(toHex(TxBuilder::buildSignDoc(accountNumber, authInfo, body)), hex)
            << accountNumber;
    }
}

TEST(TxBuilder, BodyWrapsEveryMessageInAnAnyInListOrder) {
    const MsgUnjail unjail("lirmavaloper1abc");
    // The type URL has 34 bytes (0x22) and the encoded message 18 (0x12), so the Any is 2 + 34 + 2
    // + 18 = 56 bytes, which is the 0x38 after the first tag.
    EXPECT_EQ(toHex(TxBuilder::buildTxBody(unjail)),
              "0a380a22" + toHex(toBytes("/cosmos.slashing.v1beta1.MsgUnjail")) + "1212" +
                  toHex(unjail.encode()));
    EXPECT_EQ(TxBuilder::buildTxBodyMulti({std::make_shared<MsgUnjail>(unjail)}),
              TxBuilder::buildTxBody(unjail));
    // No messages give an empty body and no error, while a null entry in the list is refused with
    // an exception.
    EXPECT_TRUE(TxBuilder::buildTxBodyMulti({}).empty());
    EXPECT_THROW(TxBuilder::buildTxBodyMulti({nullptr}), LirmaException);

    const MessageList grants = mlOpsGrantList();
    const auto fields = decodeProto(TxBuilder::buildTxBodyMulti(grants));
    // An assertion that stops the test, since the loop below indexes grants by the position of the
    // field.
    ASSERT_EQ(fields.size(), 27u);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].number, 1u);
        const auto any = decodeProto(fields[i].bytes);
        ASSERT_EQ(any.size(), 2u);
        // Field order in the Any is type URL, then the encoded message. Comparing with the grant
        // at the same index is what proves the list order.
        EXPECT_EQ(any[0].bytes, toBytes(grants[i]->typeUrl()));
        EXPECT_EQ(any[1].bytes, grants[i]->encode());
    }
}

TEST(TxBuilder, SignedTransactionDecodesAndVerifiesOverTheRebuiltSignDoc) {
    const Bytes& privateKey = testPrivateKey();
    const Bytes publicKey = publicKeyOf(privateKey);
    const MsgSend send(kAddress, kGrantee, "nlirma", "1000000000");
    struct Case {
        std::uint64_t accountNumber;
        std::uint64_t sequence;
        MessageList messages;
    };
    // The cases take both zero numbers, numbers that need more than one varint byte, and a list of
    // many messages.
    const Case cases[] = {
        {0, 0, {std::make_shared<MsgSend>(send)}},
        {184467, 300, {std::make_shared<MsgSend>(send)}},
        {2024, 17, mlOpsGrantList()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accountNumber);
        const std::string base64 = TxBuilder::buildAndSignMulti(c.accountNumber, c.messages,
                                                                privateKey, publicKey, c.sequence);
        // Signing the same input again has to give the same text, so the signature must not depend
        // on fresh randomness.
        EXPECT_EQ(TxBuilder::buildAndSignMulti(c.accountNumber, c.messages, privateKey, publicKey,
                                               c.sequence),
                  base64);
        // The single-message call must be no more than a shortcut for a list of one.
        if (c.messages.size() == 1) {
            EXPECT_EQ(TxBuilder::buildAndSign(c.accountNumber, *c.messages.front(), privateKey,
                                              publicKey, c.sequence),
                      base64);
        }

        const auto raw = decodeProto(fromBase64(base64));
        ASSERT_EQ(raw.size(), 3u);
        for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(raw[i].number, i + 1);
        EXPECT_EQ(raw[0].bytes, TxBuilder::buildTxBodyMulti(c.messages));
        EXPECT_EQ(raw[1].bytes, TxBuilder::buildAuthInfo(publicKey, c.sequence));
        ASSERT_EQ(raw[2].bytes.size(), 64u);
        // Rebuilt from the bytes taken out of the transaction, which is all a receiver has. The
        // account number is not among them and must be supplied from elsewhere.
        const Bytes signDoc = TxBuilder::buildSignDoc(c.accountNumber, raw[1].bytes, raw[0].bytes);
        EXPECT_TRUE(verifies(publicKey, TxSigner::sha256Hash(signDoc), raw[2].bytes));
        // One account number higher gives another sign doc, so the same signature must fail. This
        // shows that the number is covered by the signature although the transaction does not
        // carry it.
        EXPECT_FALSE(verifies(publicKey,
                              TxSigner::sha256Hash(TxBuilder::buildSignDoc(
                                  c.accountNumber + 1, raw[1].bytes, raw[0].bytes)),
                              raw[2].bytes));
    }
}

TEST(TxBuilder, MatchesAnIndependentImplementationByteForByte) {
    const Json fixture = Json::parse(lirma::test::readFixture("tx/signed_txs.json"));
    const Bytes privateKey = fromHex(fixture["privateKeyHex"].get<std::string>());
    const Bytes publicKey = publicKeyOf(privateKey);
    // Stops at once on a mismatch, because each later comparison depends on this key.
    ASSERT_EQ(toHex(publicKey), fixture["publicKeyHex"]);
    // Keeps a cut-down fixture from passing with few or no cases run.
    ASSERT_GE(fixture["cases"].size(), 8u);
    for (const Json& c : fixture["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        const std::uint64_t accountNumber = std::stoull(c["accountNumber"].get<std::string>());
        const std::uint64_t sequence = std::stoull(c["sequence"].get<std::string>());
        const MessageList messages = messagesOf(c);
        const std::string memo = c.value("memo", "");
        const Bytes body = TxBuilder::buildTxBodyMulti(messages, memo);
        const Bytes authInfo = TxBuilder::buildAuthInfo(publicKey, sequence);
        // The parts are compared before the final text, so a failure shows which stage first went
        // wrong.
        EXPECT_EQ(toHex(body), c["bodyHex"]);
        EXPECT_EQ(toHex(authInfo), c["authInfoHex"]);
        EXPECT_EQ(toHex(TxBuilder::buildSignDoc(accountNumber, authInfo, body)), c["signDocHex"]);
        EXPECT_EQ(TxBuilder::buildAndSignMulti(accountNumber, messages, privateKey, publicKey,
                                               sequence, memo),
                  c["txRawBase64"]);
    }
}

// The limit is the chain's, in bytes of UTF-8: 256 two-byte letters are 512 bytes, over it,
// while the fixture's 114 letters of 256 bytes are accepted above. Nothing is signed for a memo
// the chain would refuse.
TEST(TxBuilder, MemoIsCheckedInBytesBeforeAnythingIsSigned) {
    const MsgSend send(kAddress, kGrantee, "nlirma", "1");
    struct Case {
        const char* name;
        std::string memo;
        bool accepted;
    };
    std::string twoByteLetters;
    // 128 letters of two bytes each are exactly 256 bytes, so one more ASCII character makes 257
    // and tips it over.
    for (int i = 0; i < 128; ++i) twoByteLetters += "\xc3\xa9";
    // The last three are short enough but not valid UTF-8: a lead byte with nothing after it, a
    // slash spread over two bytes, and U+D800, which is half of a surrogate pair.
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"256 ASCII", std::string(256, 'x'), true},
        {"257 ASCII", std::string(257, 'x'), false},
        {"128 two-byte letters", twoByteLetters, true},
        {"one more", twoByteLetters + "x", false},
        {"cut-off letter", "\xc3", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!TxMemo::problem(c.memo).has_value(), c.accepted);
        if (c.accepted) {
            const auto fields = decodeProto(TxBuilder::buildTxBody(send, c.memo));
            ASSERT_EQ(fields.size(), c.memo.empty() ? 1u : 2u) << "an empty memo is left out";
            // The memo follows the single message as the second field of the body.
            if (!c.memo.empty()) EXPECT_EQ(fields[1].bytes, toBytes(c.memo));
        } else {
            EXPECT_THROW(TxBuilder::buildAndSign(1, send, testPrivateKey(),
                                                 publicKeyOf(testPrivateKey()), 0, c.memo),
                         LirmaException);
        }
    }
    // The text of the problem must name the actual size in bytes.
    EXPECT_NE(TxMemo::problem(std::string(300, 'x'))->find("300 bytes"), std::string::npos);
}
