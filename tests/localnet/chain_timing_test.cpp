// The chain model keeps a real chain's clock: queries answer from the last committed block, a
// broadcast meets the check state (the mempool applied in order), a block delivers the mempool
// in order and only then does anything show; the faults tests use (a held or evicted
// transaction, a node that lags) behave as a real network's do.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/bytes.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/msg_vote.h"
#include "core/transaction/tx_builder.h"
#include "localnet/chain.h"
#include "localnet/state_file.h"
#include "support/fixtures.h"

using namespace lirma;
using namespace lirma::localnet;

namespace {

const std::string kApi = "/chain-api";
const std::string kTxs = "/chain-api/cosmos/tx/v1beta1/txs";
const std::string kRecipient = "lirma1mjwmuc44zxm95s2843spud3y6l6akghamf84zx";
constexpr std::uint64_t kAccountNumber = 184467;

std::string mismatch(std::uint64_t expected, std::uint64_t got) {
    return "account sequence mismatch, expected " + std::to_string(expected) + ", got " +
           std::to_string(got) + ": incorrect account sequence";
}

class ChainTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        chain.instantBlocks = false;
        chain.addAccount(me, 5'000'000'000, kAccountNumber).sequence = 300;
        chain.addProposal({.id = 8, .title = "Closed", .status = 3});
    }

    std::string send(std::uint64_t sequence, const std::string& amount) const {
        return TxBuilder::buildAndSign(kAccountNumber, MsgSend(me, kRecipient, "nlirma", amount),
                                       key, publicKey, sequence);
    }
    std::string vote(std::uint64_t sequence, std::uint64_t proposal) const {
        return TxBuilder::buildAndSign(kAccountNumber, MsgVote(proposal, me, VoteOption::yes), key,
                                       publicKey, sequence);
    }
    // The broadcast's tx_response.
    Json post(const std::string& txRawBase64, std::size_t node = 0) {
        const Json body = {{"tx_bytes", txRawBase64}, {"mode", "BROADCAST_MODE_SYNC"}};
        return chain.handle(node, "POST", kTxs, body.dump()).body.at("tx_response");
    }
    ChainAnswer get(const std::string& path, std::size_t node = 0) {
        return chain.handle(node, "GET", path, "");
    }
    Json account(std::size_t node = 0) {
        return get(kApi + "/cosmos/auth/v1beta1/accounts/" + me, node).body["account"];
    }
    std::string balance(std::size_t node = 0) {
        const Json list =
            get(kApi + "/cosmos/bank/v1beta1/spendable_balances/" + me, node).body["balances"];
        return list.empty() ? "0" : list[0]["amount"].get<std::string>();
    }
    std::string statusHeight(std::size_t node = 0) {
        return get("/chain-rpc/status", node).body["result"]["sync_info"]["latest_block_height"];
    }
    ChainAnswer lookup(const Json& response, std::size_t node = 0) {
        return get(kTxs + "/" + response["txhash"].get<std::string>(), node);
    }
    std::vector<std::string> sentHashes(std::size_t node = 0) {
        std::vector<std::string> hashes;
        const Json found = get(kTxs + "?query=message.sender%3D%27" + me + "%27", node).body;
        for (const Json& r : found["tx_responses"]) hashes.push_back(r["txhash"]);
        return hashes;
    }

    Json fixture = Json::parse(lirma::test::readFixture("tx/signed_txs.json"));
    const std::string me = fixture["address"];
    const Bytes key = fromHex(fixture["privateKeyHex"].get<std::string>());
    const Bytes publicKey = fromHex(fixture["publicKeyHex"].get<std::string>());
    Chain chain;
};

TEST_F(ChainTimingTest, QueriesAnswerFromTheBlockAndBroadcastsMeetTheMempool) {
    const std::int64_t start = chain.height();
    const Json first = post(send(300, "1000"));
    ASSERT_EQ(first["code"], 0) << first.dump();

    // Nothing of it shows before the block: not the sequence, the balance, the lookup or a search.
    EXPECT_EQ(account()["sequence"], "300");
    EXPECT_EQ(balance(), "5000000000");
    EXPECT_EQ(lookup(first).status, 404);
    EXPECT_TRUE(sentHashes().empty());
    EXPECT_EQ(statusHeight(), std::to_string(start));

    // The same bytes again: the mempool has them. The same sequence in other bytes (what a
    // client signs from the account query): the check state expects the next one.
    const Json copy = post(send(300, "1000"));
    EXPECT_EQ(copy["code"], 19);
    EXPECT_EQ(copy["codespace"], "sdk");
    EXPECT_EQ(copy["txhash"], first["txhash"]);
    const Json reused = post(send(300, "2000"));
    EXPECT_EQ(reused["code"], 32);
    EXPECT_EQ(reused["raw_log"], mismatch(301, 300));
    const Json second = post(send(301, "3000"));
    ASSERT_EQ(second["code"], 0) << second.dump();
    EXPECT_EQ(chain.pendingCount(), 2u);

    // One block delivers both, in order, and only now do the queries show them.
    ASSERT_TRUE(chain.produceBlock());
    EXPECT_EQ(chain.pendingCount(), 0u);
    EXPECT_EQ(statusHeight(), std::to_string(start + 1));
    for (const Json* tx : {&first, &second}) {
        const ChainAnswer found = lookup(*tx);
        ASSERT_EQ(found.status, 200);
        EXPECT_EQ(found.body["tx_response"]["code"], 0);
        EXPECT_EQ(found.body["tx_response"]["height"], std::to_string(start + 1));
    }
    EXPECT_EQ(sentHashes(), (std::vector<std::string>{first["txhash"], second["txhash"]}));
    EXPECT_EQ(account()["sequence"], "302");
    EXPECT_EQ(balance(), "4999996000");

    // Included: the node still knows the bytes; once it has forgotten them (a restart), the
    // sequence refuses them.
    EXPECT_EQ(post(send(300, "1000"))["code"], 19);
    chain.forgetSeenTransactions();
    const Json late = post(send(300, "1000"));
    EXPECT_EQ(late["code"], 32);
    EXPECT_EQ(late["raw_log"], mismatch(302, 300));
}

// Voting ends at the end of the first block after its end time: the proposal is closed by the
// tally it holds, and a vote that missed that block finds it inactive.
TEST_F(ChainTimingTest, TheFirstBlockAfterTheVotingEndClosesTheProposal) {
    chain.addProposal({.id = 9, .tally = {.yes = "30", .no = "20", .noWithVeto = "5"}});
    chain.addProposal({.id = 10, .tally = {.yes = "30", .no = "20", .noWithVeto = "10"}});
    chain.addProposal({.id = 11});  // ends in two weeks
    const Json late = post(vote(300, 9));
    ASSERT_EQ(late["code"], 0);
    ASSERT_TRUE(chain.holdTransaction(late["txhash"], 1));
    for (std::uint64_t id : {9, 10}) chain.proposal(id).votingEndTime = chainTimeFromNow(-1);

    EXPECT_FALSE(chain.produceBlock());
    EXPECT_EQ(chain.proposal(9).status, 3);   // passed
    EXPECT_EQ(chain.proposal(10).status, 4);  // rejected: no and veto weigh as much as yes
    EXPECT_EQ(chain.proposal(11).status, 2);
    ASSERT_TRUE(chain.produceBlock());
    const Json included = lookup(late).body["tx_response"];
    EXPECT_EQ(included["code"], 3);
    EXPECT_EQ(included["raw_log"],
              "failed to execute message; message index: 0: 9: inactive proposal");
}

// The check runs the messages' own validation: a payment to an address that is not this chain's
// bech32 (here a wrong checksum) is refused at once and keeps its sequence free.
TEST_F(ChainTimingTest, APaymentToAMalformedAddressIsRefusedAtTheCheck) {
    const std::string garbled = "lirma1qypqxpq9qcrsszg2pvxq6rs0zqg3yyc5z5tpwp";
    const Json refused = post(TxBuilder::buildAndSign(
        kAccountNumber, MsgSend(me, garbled, "nlirma", "1"), key, publicKey, 300));
    EXPECT_EQ(refused["code"], 7);
    EXPECT_EQ(refused["raw_log"], "invalid to address: decoding bech32 failed: invalid address");
    EXPECT_EQ(chain.pendingCount(), 0u);
    EXPECT_EQ(post(send(300, "1"))["code"], 0);
}

// A transaction's messages run all or nothing, and its log names the one that failed.
TEST_F(ChainTimingTest, AFailingLaterMessageUndoesTheEarlierOnesAndIsNamed) {
    const std::vector<std::shared_ptr<const TxMessage>> payments = {
        std::make_shared<MsgSend>(me, kRecipient, "nlirma", "3000000000"),
        std::make_shared<MsgSend>(me, kRecipient, "nlirma", "3000000000")};
    const Json both =
        post(TxBuilder::buildAndSignMulti(kAccountNumber, payments, key, publicKey, 300));
    ASSERT_EQ(both["code"], 0);
    ASSERT_TRUE(chain.produceBlock());
    const Json included = lookup(both).body["tx_response"];
    EXPECT_EQ(included["code"], 5);
    EXPECT_EQ(included["raw_log"],
              "failed to execute message; message index: 1: spendable balance 2000000000nlirma is "
              "smaller than 3000000000nlirma: insufficient funds");
    EXPECT_EQ(balance(), "5000000000");
    EXPECT_EQ(account()["sequence"], "301");
}

// What only the block finds (a module's refusal, funds gone by the time it runs, a sequence
// taken meanwhile) is included with its code; the sequence is used except when the sequence was
// what failed.
TEST_F(ChainTimingTest, ABlockIncludesWhatFailsAsDeliveredWithItsCode) {
    const Json closedVote = post(vote(300, 8));
    const Json overdraft = post(send(301, "4000000000"));
    const Json small = post(send(302, "1"));
    for (const Json* tx : {&closedVote, &overdraft, &small}) ASSERT_EQ((*tx)["code"], 0);
    chain.account(me).balance = 1'000'000'000;  // spent elsewhere before the block

    ASSERT_TRUE(chain.produceBlock());
    struct Case {
        const Json* tx;
        std::int64_t code;
        std::string log;
    };
    const Case cases[] = {
        {&closedVote, 3, "failed to execute message; message index: 0: 8: inactive proposal"},
        {&overdraft, 5,
         "failed to execute message; message index: 0: spendable balance 1000000000nlirma is "
         "smaller than 4000000000nlirma: insufficient funds"},
        {&small, 0, ""},
    };
    for (const Case& c : cases) {
        const Json response = lookup(*c.tx).body["tx_response"];
        EXPECT_EQ(response["code"], c.code) << c.log;
        EXPECT_EQ(response["raw_log"], c.log);
    }
    EXPECT_EQ(account()["sequence"], "303");
    EXPECT_EQ(balance(), "999999999");
    // A failed transaction is not kept in the node's cache: its bytes meet the sequence.
    EXPECT_EQ(post(send(301, "4000000000"))["raw_log"], mismatch(303, 301));

    // Another device's transaction took the sequence between the check and the block.
    const Json beaten = post(send(303, "5"));
    ASSERT_EQ(beaten["code"], 0);
    chain.account(me).sequence = 304;
    ASSERT_TRUE(chain.produceBlock());
    const Json response = lookup(beaten).body["tx_response"];
    EXPECT_EQ(response["code"], 32);
    EXPECT_EQ(response["raw_log"], mismatch(304, 303));
    EXPECT_EQ(account()["sequence"], "304");
    EXPECT_EQ(balance(), "999999999");
}

TEST_F(ChainTimingTest, HeldAndEvictedTransactionsWaitOrVanish) {
    const Json held = post(send(300, "10"));
    const Json behind = post(send(301, "20"));
    ASSERT_TRUE(chain.holdTransaction(held["txhash"], 2));
    EXPECT_FALSE(chain.holdTransaction(std::string(64, 'A'), 1));
    // The signer's later transaction waits behind it.
    EXPECT_FALSE(chain.produceBlock());
    EXPECT_FALSE(chain.produceBlock());
    EXPECT_EQ(chain.pendingCount(), 2u);
    EXPECT_EQ(lookup(held).status, 404);
    ASSERT_TRUE(chain.produceBlock());
    EXPECT_EQ(lookup(held).body["tx_response"]["height"],
              lookup(behind).body["tx_response"]["height"]);
    EXPECT_EQ(account()["sequence"], "302");

    const Json evicted = post(send(302, "30"));
    ASSERT_TRUE(chain.evictTransaction(evicted["txhash"].get<std::string>()));
    EXPECT_FALSE(chain.produceBlock());
    EXPECT_EQ(lookup(evicted).status, 404);
    EXPECT_EQ(account()["sequence"], "302");
    // Gone from the mempool and its cache: the same bytes are accepted again.
    EXPECT_EQ(post(send(302, "30"))["code"], 0);

    // What no longer passes the check after a block leaves the mempool.
    const Json stale = post(send(303, "40"));
    ASSERT_TRUE(chain.holdTransaction(stale["txhash"], 2));
    ASSERT_TRUE(chain.produceBlock());
    EXPECT_EQ(chain.pendingCount(), 1u);
    chain.account(me).sequence = 305;  // another device's transactions
    EXPECT_FALSE(chain.produceBlock());
    EXPECT_EQ(chain.pendingCount(), 0u);
    EXPECT_EQ(lookup(stale).status, 404);
}

TEST_F(ChainTimingTest, ALaggingNodeAnswersEverythingFromBlocksAgo) {
    const std::int64_t start = chain.height();
    const Json tx = post(send(300, "1000"));
    chain.produceBlock();  // start + 1 includes it
    chain.produceBlock();
    chain.produceBlock();  // start + 3

    chain.setNodeLag(1, 3);
    chain.freezeNode(2);
    EXPECT_EQ(statusHeight(1), std::to_string(start));
    EXPECT_EQ(account(1)["sequence"], "300");
    EXPECT_EQ(balance(1), "5000000000");
    EXPECT_EQ(lookup(tx, 1).status, 404);
    EXPECT_TRUE(sentHashes(1).empty());
    // The others answer from the last block.
    EXPECT_EQ(account(0)["sequence"], "301");
    EXPECT_EQ(lookup(tx, 0).status, 200);

    chain.setNodeLag(1, 2);
    EXPECT_EQ(statusHeight(1), std::to_string(start + 1));
    EXPECT_EQ(balance(1), "4999999000");
    EXPECT_EQ(lookup(tx, 1).status, 200);

    // A frozen node stays where it was while blocks go on.
    post(send(301, "1"));
    chain.produceBlock();
    EXPECT_EQ(statusHeight(2), std::to_string(start + 3));
    EXPECT_EQ(account(2)["sequence"], "301");
    EXPECT_EQ(statusHeight(1), std::to_string(start + 2)) << "the lag follows the chain";
    chain.setNodeLag(2, 0);
    EXPECT_EQ(account(2)["sequence"], "302");

    // Further back than the chain keeps: the height asked for, the oldest state kept.
    chain.setNodeLag(1, 500);
    EXPECT_EQ(statusHeight(1), std::to_string(chain.height() - 500));
    EXPECT_EQ(account(1)["sequence"], "300");
}

TEST_F(ChainTimingTest, InstantBlocksAnswerWithTheCheckAndIncludeAtOnce) {
    chain.instantBlocks = true;
    const std::int64_t start = chain.height();
    std::vector<std::int64_t> blocks;
    chain.afterBlock = [&](std::int64_t height) {
        // Committed by now: the account shows the transaction.
        EXPECT_EQ(account()["sequence"], "301");
        blocks.push_back(height);
    };
    const Json answer = post(send(300, "1000"));
    EXPECT_EQ(blocks, std::vector<std::int64_t>{start + 1});
    EXPECT_EQ(answer["code"], 0);
    EXPECT_EQ(answer["height"], "0") << "the check's answer, not the block's";
    EXPECT_EQ(chain.pendingCount(), 0u);
    EXPECT_EQ(lookup(answer).body["tx_response"]["height"], std::to_string(start + 1));
    EXPECT_EQ(account()["sequence"], "301");
}

// The state file holds committed blocks only: a restart loses the mempool as a node's does,
// and nothing of a transaction that never reached a block.
TEST_F(ChainTimingTest, AStateFileHoldsNoMempool) {
    QTemporaryDir dir;
    const QString path = dir.filePath("state.json");
    chain.transfer(me, kRecipient, 5);  // a faucet payment commits at once
    ASSERT_EQ(post(send(300, "1000"))["code"], 0);
    saveState(chain, path);

    Chain restarted;
    restarted.instantBlocks = false;
    loadState(restarted, path);
    EXPECT_EQ(restarted.pendingCount(), 0u);
    EXPECT_EQ(restarted.account(me).sequence, 300u);
    EXPECT_EQ(restarted.account(me).balance, Amount(4'999'999'995));
    const Json body = {{"tx_bytes", send(300, "1000")}};
    EXPECT_EQ(restarted.handle(0, "POST", kTxs, body.dump()).body["tx_response"]["code"], 0);
}

// A faucet payment opens a block of its own, and what waits in the mempool comes into it.
TEST_F(ChainTimingTest, AFaucetPaymentsBlockTakesTheMempoolAlong) {
    const Json waiting = post(send(300, "1000"));
    const IncludedTx& paid = chain.transfer(me, kRecipient, 5);
    EXPECT_EQ(paid.signer, me);
    EXPECT_EQ(chain.pendingCount(), 0u);
    EXPECT_EQ(lookup(waiting).body["tx_response"]["height"], std::to_string(paid.height));
    EXPECT_EQ(balance(), "4999998995");
}

}  // namespace
