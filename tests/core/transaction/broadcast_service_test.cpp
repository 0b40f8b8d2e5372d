#include <gtest/gtest.h>

#include <secp256k1.h>
#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <set>

#include "core/crypto/address_service.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/secp256k1_context.h"
#include "core/crypto/tx_signer.h"
#include "core/errors.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "core/transaction/tx_builder.h"
#include "support/await_task.h"
#include "support/event_wait.h"
#include "support/fake_node.h"

using namespace lirma;
using namespace lirma::test;
using namespace std::chrono_literals;

namespace {

// The last word of a 24-word mnemonic carries the checksum, so it differs from the 23 words before
// it.
std::string testPhrase() {
    std::string phrase;
    for (int i = 0; i < 23; ++i) phrase += "abandon ";
    return phrase + "art";
}

const std::string kRecipient = "lirma1qypqxpq9qcrsszg2pvxq6rs0zqg3yyc5z5tpwp";
// Transactions are posted here, and a look-up is a GET of the same path with "/" and the hash
// appended.
const std::string kBroadcastPath = "/chain-api/cosmos/tx/v1beta1/txs";

// Reads the length-delimited fields of one protobuf message level: field number -> values.
std::multimap<int, Bytes> protoFields(const Bytes& data) {
    // A multimap, because a repeated protobuf field appears once per value; this lets the caller
    // assert that a field occurs exactly once.
    std::multimap<int, Bytes> fields;
    std::size_t at = 0;
    // Decodes a base-128 number, lowest seven bits first, and moves the shared position past it.
    // The bytes ac 02 give 0x2c + (2 << 7) = 300.
    auto varint = [&] {
        std::uint64_t value = 0;
        for (int shift = 0; at < data.size(); shift += 7) {
            const std::uint8_t byte = data[at++];
            value |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    while (at < data.size()) {
        const std::uint64_t key = varint();
        // The low three bits of a key are the wire type. Type 0 is a plain number: it is read to
        // get past it, but it is not returned, so a caller that needs one must search the raw
        // bytes.
        if ((key & 7) == 0) {
            varint();
            continue;
        }
        // Past the numbers, only length-delimited fields (type 2) are expected: key 0x0a is field
        // 1 with type 2, followed by a length and that many bytes.
        EXPECT_EQ(key & 7, 2u);
        const std::uint64_t length = varint();
        fields.emplace(int(key >> 3), Bytes(data.begin() + at, data.begin() + at + length));
        at += length;
    }
    return fields;
}

// A plain byte search: it shows that the text occurs somewhere in the encoded message, not in
// which field. An empty needle is found in any data.
bool contains(const Bytes& haystack, const std::string& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

// Stands for the received transaction's hash in scripted look-up answers.
const std::string kHashPlaceholder = "HASH_OF_THE_TX";

// The service over one scripted node that knows the sender's account and answers each broadcast
// as the test says (by default code 0 under the transaction's own hash): the answers a node may
// give, lies included, one by one. What a chain decides of a transaction is the chain model's
// (tests/state/providers/action_providers_test.cpp, the end-to-end tests).
struct ScriptedNode {
    FakeNode node;
    NodeManager manager{std::vector<std::string>{}};
    std::string phrase = testPhrase();
    std::string sender = AddressService::fromMnemonic(phrase);
    std::vector<Bytes> wipedKeys;
    BroadcastService service{manager};
    std::string hash;  // of the last transaction the node received

    ScriptedNode() {
        node.on(
            "GET", "/chain-api/cosmos/auth/v1beta1/accounts/" + sender,
            FakeResponse::json(
                {{"account", {{"base_account", {{"account_number", "12"}, {"sequence", "3"}}}}}}));
        accept(0, "");
        answerLookups({FakeResponse::withStatus(404)});
        manager.init({NodeModel(node.url(), "fake")});
        service.setWipedKeyObserver([this](std::span<const std::uint8_t> key) {
            wipedKeys.emplace_back(key.begin(), key.end());
        });
    }
    // Broadcasts get `code` and `log`, under the transaction's hash or the one `named`.
    void accept(int code, const std::string& log, std::optional<std::string> named = {}) {
        node.on("POST", kBroadcastPath, [this, code, log, named](const RecordedRequest& r) {
            hash = txHashOf(r);
            return FakeResponse::json(
                {{"tx_response",
                  {{"code", code}, {"txhash", named.value_or(hash)}, {"raw_log", log}}}});
        });
    }
    // Look-ups of the received transaction get these answers in turn (the last one repeats).
    void answerLookups(std::vector<FakeResponse> script) {
        auto next = std::make_shared<std::size_t>(0);
        node.setDefault([this, script, next](const RecordedRequest& r) {
            if (r.method != "GET" || r.path != kBroadcastPath + "/" + hash) {
                return FakeResponse::withStatus(404);
            }
            FakeResponse answer = script[std::min((*next)++, script.size() - 1)];
            for (std::size_t at; (at = answer.body.find(kHashPlaceholder)) != std::string::npos;) {
                answer.body.replace(at, kHashPlaceholder.size(), hash);
            }
            return answer;
        });
    }
    std::size_t lookups() const { return node.count("GET", kBroadcastPath + "/" + hash); }
};

using Operation = std::function<QCoro::Task<BroadcastResult>(BroadcastService&, const std::string&,
                                                             const std::string&)>;

// Gives the six operations one call shape (service, account, phrase), so the same checks can run
// over each; the remaining arguments are fixed here and reappear as the fragments expected in the
// encoded body.
std::vector<std::pair<const char*, Operation>> operations() {
    return {
        {"send", [](BroadcastService& s, const std::string& a,
                    const std::string& p) { return s.send(a, kRecipient, "1500000000", p); }},
        {"vote", [](BroadcastService& s, const std::string& a,
                    const std::string& p) { return s.vote(a, p, 7, VoteOption::yes); }},
        {"unjail", [](BroadcastService& s, const std::string& a,
                      const std::string& p) { return s.unjail(a, p); }},
        {"grant", [](BroadcastService& s, const std::string& a,
                     const std::string& p) { return s.grantMlOpsPermissions(a, kRecipient, p); }},
        {"deposit", [](BroadcastService& s, const std::string& a,
                       const std::string& p) { return s.depositCollateral(a, "42", p); }},
        {"withdraw", [](BroadcastService& s, const std::string& a,
                        const std::string& p) { return s.withdrawCollateral(a, "42", p); }},
    };
}

// An empty key passes as well, since all_of holds for an empty range; a check of the 32-byte size
// is what rules that out.
bool allZero(const Bytes& key) {
    return std::all_of(key.begin(), key.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

TEST(BroadcastService, WithoutActiveNodeNothingIsSent) {
    NodeManager manager{std::vector<std::string>{}};
    manager.init({});
    BroadcastService service(manager);
    // The same error is expected from each of the six operations, whichever arguments they take.
    for (const auto& [name, operation] : operations()) {
        try {
            // The temporary phrase lives until the end of this whole expression, so it is still
            // there while the task runs.
            awaitTask(operation(service, kRecipient, testPhrase()));
            ADD_FAILURE() << name;
        } catch (const std::exception& error) {
            EXPECT_EQ(errorText(error), "Exception: No active node") << name;
        }
    }
}

// Every operation signs a transaction the chain can check: the body the node received decodes
// and its signature verifies over the sign document rebuilt from it.
TEST(BroadcastService, EveryOperationBroadcastsAVerifiableTransaction) {
    struct Expect {
        const char* typeUrl;
        std::vector<std::string> fragments;
    };
    const std::map<std::string, Expect> expected = {
        {"send", {"/cosmos.bank.v1beta1.MsgSend", {kRecipient, "1500000000", "nlirma"}}},
        {"vote", {"/cosmos.gov.v1.MsgVote", {}}},
        {"unjail", {"/cosmos.slashing.v1beta1.MsgUnjail", {"lirmavaloper1"}}},
        {"grant", {"/cosmos.authz.v1beta1.MsgGrant", {kRecipient}}},
        {"deposit", {"/inference.collateral.MsgDepositCollateral", {"42"}}},
        {"withdraw", {"/inference.collateral.MsgWithdrawCollateral", {"42"}}},
    };
    for (const auto& [name, operation] : operations()) {
        ScriptedNode scripted;
        const Expect& expect = expected.at(name);
        BroadcastResult result =
            awaitTask(operation(scripted.service, scripted.sender, scripted.phrase));
        // Accepted by the check is not yet in a block: the wallet follows it by its hash.
        EXPECT_TRUE(result.pending) << name;
        EXPECT_EQ(result.code, 0) << name;
        EXPECT_EQ(result.txhash, scripted.hash) << name;
        EXPECT_EQ(scripted.lookups(), 0u) << name;

        const auto posts = scripted.node.requestsTo("POST", kBroadcastPath);
        ASSERT_EQ(posts.size(), 1u) << name;
        const Json body = posts[0].json();
        EXPECT_EQ(body["mode"], "BROADCAST_MODE_SYNC");
        const Bytes raw = fromBase64(body["tx_bytes"].get<std::string>());
        auto txRaw = protoFields(raw);
        ASSERT_EQ(txRaw.count(1), 1u);
        ASSERT_EQ(txRaw.count(3), 1u);
        const Bytes bodyBytes = txRaw.find(1)->second;
        const Bytes authInfo = txRaw.find(2)->second;
        const Bytes signature = txRaw.find(3)->second;
        EXPECT_TRUE(contains(bodyBytes, expect.typeUrl)) << name;
        for (const auto& fragment : expect.fragments) {
            EXPECT_TRUE(contains(bodyBytes, fragment)) << name << " " << fragment;
        }

        const Bytes digest = TxSigner::sha256Hash(TxBuilder::buildSignDoc(12, authInfo, bodyBytes));
        const Bytes publicKey = HDKeyService::derivePublicKey(scripted.phrase);
        secp256k1_pubkey key;
        secp256k1_ecdsa_signature sig;
        ASSERT_EQ(signature.size(), 64u);
        ASSERT_TRUE(secp256k1_ec_pubkey_parse(secp256k1Context(), &key, publicKey.data(),
                                              publicKey.size()));
        ASSERT_TRUE(
            secp256k1_ecdsa_signature_parse_compact(secp256k1Context(), &sig, signature.data()));
        EXPECT_TRUE(secp256k1_ecdsa_verify(secp256k1Context(), &sig, digest.data(), &key)) << name;
        // The auth info carries the sequence the node reported.
        EXPECT_TRUE(contains(authInfo, std::string("\x18\x03", 2))) << name;

        ASSERT_EQ(scripted.wipedKeys.size(), 1u) << name;
        EXPECT_EQ(scripted.wipedKeys[0].size(), 32u);
        EXPECT_TRUE(allZero(scripted.wipedKeys[0])) << name;
        EXPECT_EQ(scripted.manager.errorCount(), 0);
    }
}

// A refusal by the node is a result: the node answered, so it counts as a success.
TEST(BroadcastService, NonZeroCodeIsAResultNotAFailure) {
    ScriptedNode scripted;
    scripted.accept(5, "insufficient funds");
    scripted.manager.reportError();
    scripted.manager.reportError();
    BroadcastResult result =
        awaitTask(scripted.service.vote(scripted.sender, scripted.phrase, 3, VoteOption::no));
    EXPECT_EQ(result.code, 5);
    EXPECT_EQ(result.rawLog, "insufficient funds");
    EXPECT_EQ(scripted.manager.errorCount(), 0);
    EXPECT_EQ(scripted.lookups(), 0u);
    ASSERT_EQ(scripted.wipedKeys.size(), 1u);
    EXPECT_TRUE(allZero(scripted.wipedKeys[0]));
}

TEST(BroadcastService, ThreeFailedBroadcastsSwitchNodes) {
    ScriptedNode scripted;
    scripted.node.on("POST", kBroadcastPath, FakeResponse::dropConnection());
    scripted.manager.addNode(NodeModel("http://127.0.0.1:1", "spare"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scripted.manager.activeNode()->label(), "fake") << i;
        // A lost answer is no verdict: the transaction may be in.
        const BroadcastResult result =
            awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase));
        EXPECT_TRUE(result.pending) << i;
        EXPECT_EQ(result.txhash.size(), 64u) << i;
    }
    EXPECT_EQ(scripted.manager.activeNode()->label(), "spare");
    EXPECT_EQ(scripted.manager.client()->nodeUrl(), "http://127.0.0.1:1");
    EXPECT_EQ(scripted.wipedKeys.size(), 3u);
    for (const Bytes& key : scripted.wipedKeys) EXPECT_TRUE(allZero(key));
}

// Failures before the broadcast are not the node's fault and are not counted, except a failure
// to build the transaction; every failure reaches the caller unchanged.
TEST(BroadcastService, FailuresBeforeTheBroadcast) {
    {
        ScriptedNode scripted;  // the sender's account is unknown to the chain
        scripted.node.on("GET", "/chain-api/cosmos/auth/v1beta1/accounts/" + scripted.sender,
                         FakeResponse::error(404, "account not found", 5));
        scripted.manager.reportError();
        try {
            awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase));
            ADD_FAILURE();
        } catch (const HttpException& error) {
            EXPECT_EQ(error.status(), 404);
        }
        EXPECT_EQ(scripted.manager.errorCount(), 1);
        EXPECT_TRUE(scripted.wipedKeys.empty());
        EXPECT_EQ(scripted.node.count("POST", kBroadcastPath), 0u);
    }
    {
        ScriptedNode scripted;  // an account address that is not bech32 cannot name a validator
        const std::string odd = "not-bech32";
        scripted.node.on("GET", "/chain-api/cosmos/auth/v1beta1/accounts/" + odd,
                         FakeResponse::json({{"account", {{"account_number", "1"}}}}));
        EXPECT_THROW(awaitTask(scripted.service.unjail(odd, scripted.phrase)), LirmaException);
        EXPECT_EQ(scripted.manager.errorCount(), 1);
        ASSERT_EQ(scripted.wipedKeys.size(), 1u);
        EXPECT_TRUE(allZero(scripted.wipedKeys[0]));
        EXPECT_EQ(scripted.node.count("POST", kBroadcastPath), 0u);
    }
}

// An account asked for ahead serves the next operation of that account on that node: one
// question, not two. Another account's answer is never signed with, and a failed one is not
// kept for a later attempt.
TEST(BroadcastService, AnAccountAskedForAheadServesOnlyItsOwnOperation) {
    ScriptedNode scripted;
    const std::string path = "/chain-api/cosmos/auth/v1beta1/accounts/" + scripted.sender;
    const auto asked = [&] { return scripted.node.count("GET", path); };
    const auto send = [&] {
        return awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase))
            .code;
    };

    scripted.service.prepareAccount(scripted.sender);
    scripted.service.prepareAccount(scripted.sender);
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(asked(), 1u);

    scripted.service.prepareAccount(kRecipient);
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(asked(), 2u);

    scripted.node.on("GET", path, FakeResponse::error(500));
    scripted.service.prepareAccount(scripted.sender);
    ASSERT_TRUE(waitUntil([&] { return asked() == 3u; }));
    waitFor(100);  // the failure is in
    scripted.node.on(
        "GET", path,
        FakeResponse::json({{"account", {{"account_number", "12"}, {"sequence", "4"}}}}));
    scripted.service.prepareAccount(scripted.sender);
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(asked(), 4u);
}

// The wallet knows its transaction's hash: a node that names another one cannot be trusted
// either way, so its answer counts against it and the transaction is followed by its own hash
// (even a refusal under another name); the hash's case does not matter, a missing one is filled
// in.
TEST(BroadcastService, TheNodeCannotRenameTheTransaction) {
    for (const int code : {0, 5}) {
        ScriptedNode scripted;
        scripted.accept(code, "", std::string(64, 'A'));
        const BroadcastResult result =
            awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase));
        EXPECT_TRUE(result.pending) << code;
        EXPECT_EQ(result.txhash, scripted.hash) << code;
        EXPECT_EQ(scripted.manager.errorCount(), 1);
        ASSERT_EQ(scripted.wipedKeys.size(), 1u);
        EXPECT_TRUE(allZero(scripted.wipedKeys[0]));
    }
    for (const bool lowerCase : {true, false}) {
        ScriptedNode scripted;
        scripted.node.on("POST", kBroadcastPath, [&](const RecordedRequest& r) {
            scripted.hash = txHashOf(r);
            Json response = {{"code", 0}};
            if (lowerCase)
                response["txhash"] =
                    QByteArray::fromStdString(scripted.hash).toLower().toStdString();
            return FakeResponse::json({{"tx_response", response}});
        });
        const BroadcastResult result =
            awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase));
        EXPECT_EQ(result.txhash, scripted.hash) << lowerCase;
        EXPECT_EQ(scripted.manager.errorCount(), 0);
    }
}

namespace {

// A ledger that holds the sequences a test gives it and writes down what it is told.
struct ScriptedLedger : PendingLedger {
    std::optional<std::uint64_t> highest;
    std::set<std::uint64_t> held;
    std::vector<SignedTxFacts> recorded;
    std::vector<std::size_t> postsWhenRecorded;
    std::vector<std::string> refused;
    const FakeNode* node = nullptr;
    bool failWrites = false;

    std::optional<std::uint64_t> highestPendingSequence(const std::string&) override {
        return highest;
    }
    bool holdsSequence(const std::string&, std::uint64_t sequence) override {
        return held.count(sequence) != 0;
    }
    void recordSigned(const SignedTxFacts& facts) override {
        if (failWrites) throw LirmaException("disk full");
        recorded.push_back(facts);
        postsWhenRecorded.push_back(node->count("POST", kBroadcastPath));
    }
    void recordRefused(const std::string& hash) override { refused.push_back(hash); }
};

// The sequence field of the signed transaction's auth info.
std::uint64_t signedSequence(const RecordedRequest& post) {
    const Bytes raw = fromBase64(post.json()["tx_bytes"].get<std::string>());
    const Bytes authInfo = protoFields(raw).find(2)->second;
    const Bytes signerInfo = protoFields(authInfo).find(1)->second;
    // SignerInfo: 1 public key, 2 mode info, 3 sequence (a varint).
    std::size_t at = 0;
    while (at < signerInfo.size()) {
        const std::uint8_t key = signerInfo[at++];
        if ((key & 7) == 2) {
            at += signerInfo[at] + 1;
            continue;
        }
        std::uint64_t value = 0;
        for (int shift = 0; at < signerInfo.size(); shift += 7) {
            const std::uint8_t byte = signerInfo[at++];
            value |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80)) break;
        }
        if ((key >> 3) == 3) return value;
    }
    return 0;
}

}  // namespace

// The next signature goes over every sequence the wallet's own pending transactions hold, and
// the transaction is kept before anything leaves; a record that cannot be kept sends nothing.
TEST(BroadcastService, SignsOverPendingOnesAndRecordsBeforeSending) {
    ScriptedNode scripted;  // the node's committed sequence is 3
    auto ledger = std::make_shared<ScriptedLedger>();
    ledger->node = &scripted.node;
    scripted.service.setLedger(ledger);

    awaitTask(scripted.service.send(scripted.sender, kRecipient, "1500000000", scripted.phrase));
    ledger->highest = 7;
    awaitTask(scripted.service.send(scripted.sender, kRecipient, "1500000000", scripted.phrase));
    ledger->highest = 1;  // older than the chain's: the chain's stands
    awaitTask(scripted.service.vote(scripted.sender, scripted.phrase, 9, VoteOption::yes));

    const auto posts = scripted.node.requestsTo("POST", kBroadcastPath);
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(signedSequence(posts[0]), 3u);
    EXPECT_EQ(signedSequence(posts[1]), 8u);
    EXPECT_EQ(signedSequence(posts[2]), 3u);
    ASSERT_EQ(ledger->recorded.size(), 3u);
    EXPECT_EQ(ledger->postsWhenRecorded, (std::vector<std::size_t>{0, 1, 2}));
    const SignedTxFacts& send = ledger->recorded[1];
    EXPECT_EQ(send.hash, BroadcastService::transactionHash(posts[1].json()["tx_bytes"]));
    EXPECT_EQ(send.address, scripted.sender);
    EXPECT_EQ(send.accountNumber, 12u);
    EXPECT_EQ(send.sequence, 8u);
    EXPECT_EQ(send.kind, "send");
    EXPECT_EQ(send.amountNlirma, "1500000000");
    EXPECT_EQ(send.counterparty, kRecipient);
    EXPECT_EQ(ledger->recorded[2].kind, "vote");
    EXPECT_EQ(ledger->recorded[2].counterparty, "9");
    EXPECT_TRUE(ledger->refused.empty());

    ledger->failWrites = true;
    EXPECT_THROW(
        awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase)),
        LirmaException);
    EXPECT_EQ(scripted.node.count("POST", kBroadcastPath), 3u);
    EXPECT_EQ(scripted.wipedKeys.size(), 4u);
    for (const Bytes& key : scripted.wipedKeys) EXPECT_TRUE(allZero(key));
}

// What the check's answer makes of the transaction: only a certain refusal comes back as one
// (and frees its sequence); whatever may be in comes back pending. A sequence refusal naming a
// sequence none of ours holds is another device's doing: the account is read again and the
// transaction signed once more, once.
TEST(BroadcastService, TheCheckVerdictDecidesPendingRefusedOrSignedAgain) {
    const std::string mismatch =
        "account sequence mismatch, expected %1, got %2: incorrect "
        "account sequence";
    const auto wrong = [&](int expected, int got) {
        return QString::fromStdString(mismatch).arg(expected).arg(got).toStdString();
    };
    struct Answer {
        int code;
        std::string log;
    };
    struct Case {
        const char* name;
        std::vector<Answer> answers;  // per POST, the last repeats
        std::set<std::uint64_t> held;
        bool pending;
        std::int64_t code;
        std::vector<std::uint64_t> sequences;  // signed, per POST
        std::size_t refused;
    };
    const std::vector<Case> cases = {
        {"accepted", {{0, ""}}, {}, true, 0, {3}, 0},
        {"same bytes in the mempool", {{19, "tx already in mempool"}}, {}, true, 0, {3}, 0},
        {"a copy got in first", {{32, wrong(4, 3)}}, {}, true, 0, {3}, 0},
        {"a sequence refusal without figures",
         {{32, "incorrect account sequence"}},
         {},
         true,
         0,
         {3},
         0},
        {"refused", {{5, "insufficient funds"}}, {}, false, 5, {3}, 1},
        {"a sequence our pending one holds", {{32, wrong(2, 3)}}, {2}, false, 32, {3}, 1},
        {"moved on elsewhere", {{32, wrong(6, 3)}, {0, ""}}, {}, true, 0, {3, 6}, 1},
        {"moved on twice", {{32, wrong(6, 3)}, {32, wrong(9, 6)}}, {}, false, 32, {3, 6}, 2},
    };
    for (const Case& c : cases) {
        ScriptedNode scripted;
        auto ledger = std::make_shared<ScriptedLedger>();
        ledger->node = &scripted.node;
        ledger->held = c.held;
        scripted.service.setLedger(ledger);
        auto posts = std::make_shared<std::size_t>(0);
        scripted.node.on("POST", kBroadcastPath, [&scripted, &c, posts](const RecordedRequest& r) {
            scripted.hash = txHashOf(r);
            const Answer& a = c.answers[std::min((*posts)++, c.answers.size() - 1)];
            return FakeResponse::json(
                {{"tx_response",
                  {{"code", a.code}, {"txhash", scripted.hash}, {"raw_log", a.log}}}});
        });
        const BroadcastResult result =
            awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase));
        EXPECT_EQ(result.pending, c.pending) << c.name;
        EXPECT_EQ(result.code, c.code) << c.name;
        EXPECT_EQ(result.txhash, scripted.hash) << c.name;
        std::vector<std::uint64_t> sequences;
        for (const auto& post : scripted.node.requestsTo("POST", kBroadcastPath))
            sequences.push_back(signedSequence(post));
        EXPECT_EQ(sequences, c.sequences) << c.name;
        EXPECT_EQ(ledger->recorded.size(), c.sequences.size()) << c.name;
        EXPECT_EQ(ledger->refused.size(), c.refused) << c.name;
        ASSERT_EQ(scripted.wipedKeys.size(), 1u) << c.name;
        EXPECT_TRUE(allZero(scripted.wipedKeys[0])) << c.name;
    }
}

// A broadcast that never reached the node (no connection) is a certain failure: it says so, the
// sequence is free again for the next try, and nothing is left to follow. One cut off after it
// went out stays pending.
TEST(BroadcastService, ABroadcastThatNeverLeftIsACertainFailure) {
    ScriptedNode scripted;
    auto ledger = std::make_shared<ScriptedLedger>();
    ledger->node = &scripted.node;
    scripted.service.setLedger(ledger);
    scripted.node.on("POST", kBroadcastPath, FakeResponse::dropConnection());
    const BroadcastResult cut =
        awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase));
    EXPECT_TRUE(cut.pending);
    EXPECT_TRUE(ledger->refused.empty());

    // The account is answered ahead; then the node goes away before the broadcast.
    const std::string accountPath = "/chain-api/cosmos/auth/v1beta1/accounts/" + scripted.sender;
    const std::size_t asked = scripted.node.count("GET", accountPath);
    scripted.service.prepareAccount(scripted.sender);
    ASSERT_TRUE(waitUntil([&] { return scripted.node.count("GET", accountPath) > asked; }));
    scripted.node.refuse();
    try {
        awaitTask(scripted.service.send(scripted.sender, kRecipient, "1", scripted.phrase));
        ADD_FAILURE() << "a broadcast to no node came back";
    } catch (const HttpException& error) {
        EXPECT_TRUE(error.neverSent());
        EXPECT_EQ(errorText(error), "Not sent: Connection refused");
    }
    ASSERT_EQ(ledger->recorded.size(), 2u);
    EXPECT_EQ(ledger->refused, std::vector<std::string>{ledger->recorded[1].hash});
    EXPECT_EQ(scripted.wipedKeys.size(), 2u);
    for (const Bytes& key : scripted.wipedKeys) EXPECT_TRUE(allZero(key));
}
