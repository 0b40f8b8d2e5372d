/*
 * Hand-built node answers go through the three stages that make up a transaction history. First, a
 * reader for each kind of transaction turns a transaction and its response into one history item,
 * using defaults instead of throwing on malformed data. Next, search answers are split into
 * transaction and response pairs, and two searches are merged by hash. Last, buildTxHistory takes
 * the results of several searches, keeps one item for each hash and sorts by falling height. The
 * small helpers at the top build the JSON that these tests share.
 */
#include "data/models/tx_history_model.h"

#include <gtest/gtest.h>

namespace lirma {
namespace {

const std::string kMe = "lirma1me";

// Builds the nesting the readers walk through: the messages and the memo both sit under "body".
// The JSON library turns a braced list of pairs that begin with a string into an object, which is
// why braces are enough here.
Json txWith(Json messages, std::string memo = "") {
    return {{"body", {{"messages", std::move(messages)}, {"memo", memo}}}};
}

// The height is written as a string and the code as a number. Members of extra are set last, so
// they can add to the defaults, as the vesting tests do with "events", or replace them.
Json response(const std::string& hash, std::int64_t height, Json extra = Json::object()) {
    Json r = {{"txhash", hash},
              {"height", std::to_string(height)},
              {"code", 0},
              {"timestamp", "2024-05-01T10:00:00Z"}};
    for (auto& [k, v] : extra.items()) r[k] = v;
    return r;
}

// The amount is passed as text so that a test can also supply digits that cannot be read, such as
// "12abc". Json::array keeps the coin a list even though there is one.
Json bankSend(const std::string& from, const std::string& to, const std::string& amount,
              const std::string& denom = "nlirma") {
    return {{"@type", "/cosmos.bank.v1beta1.MsgSend"},
            {"from_address", from},
            {"to_address", to},
            {"amount", Json::array({{{"denom", denom}, {"amount", amount}}})}};
}

TEST(TxHistoryItem, ReadsTheCommonFieldsOfASearchResult) {
    const auto item =
        TxHistoryItem::fromTxResponse(txWith(Json::array({bankSend("a", "b", "25")}), "lunch"),
                                      {{"txhash", "AB"},
                                       {"height", "812"},
                                       {"code", 0},
                                       {"timestamp", "2024-05-01T10:00:00.123456789Z"}});
    EXPECT_EQ(item.txhash, "AB");
    EXPECT_EQ(item.height, 812);
    EXPECT_TRUE(item.success);
    // Digits beyond the millisecond are dropped: .123456789 reads as .123.
    EXPECT_EQ(item.timestamp.toUTC().toString(Qt::ISODateWithMs).toStdString(),
              "2024-05-01T10:00:00.123Z");
    EXPECT_EQ(item.from, "a");
    EXPECT_EQ(item.to, "b");
    EXPECT_EQ(item.amount, 25);
    EXPECT_EQ(item.memo, "lunch");
    EXPECT_EQ(item.type, TxType::send);

    // Absent code counts as success; a failed code, absent height and absent time fall back.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const auto bare = TxHistoryItem::fromTxResponse(Json::object(), Json::object());
    EXPECT_TRUE(bare.success);
    EXPECT_EQ(bare.height, 0);
    EXPECT_EQ(bare.txhash, "");
    // A missing timestamp becomes the current time. The reference was taken one second early,
    // which leaves room for a coarser clock reading.
    EXPECT_GE(bare.timestamp, before);
    EXPECT_FALSE(TxHistoryItem::fromVoteTx(Json::object(), {{"code", 5}}).success);
}

TEST(TxHistoryItem, BankTransferReadingsAndFallbacks) {
    struct Case {
        const char* name;
        Json messages;
        std::string from, to, amount, denom;
        TxType type;
    };
    // The first MsgSend is read, wherever it stands in the list, and a bare "MsgSend" without a
    // path matches too. Damage stays local: an unreadable amount becomes 0 while the addresses are
    // kept, and a coin without a denomination is taken as nlirma. A contract call found by a bank
    // search is read as a contract, so its sender and contract become the two parties and its
    // funds the amount.
    const std::vector<Case> cases = {
        {"first MsgSend wins",
         Json::array(
             {{{"@type", "/x.MsgOther"}}, bankSend("a", "b", "7"), bankSend("c", "d", "9")}),
         "a", "b", "7", "nlirma", TxType::send},
        {"other denomination", Json::array({bankSend("a", "b", "3", "uatom")}), "a", "b", "3",
         "uatom", TxType::send},
        {"no MsgSend", Json::array({{{"@type", "/x.MsgOther"}}}), "", "", "0", "nlirma",
         TxType::send},
        {"empty coin list",
         Json::array({{{"@type", "MsgSend"}, {"from_address", "a"}, {"amount", Json::array()}}}),
         "a", "", "0", "nlirma", TxType::send},
        {"coin without denom",
         Json::array({{{"@type", "MsgSend"}, {"amount", Json::array({{{"amount", "4"}}})}}}), "",
         "", "4", "nlirma", TxType::send},
        {"unreadable amount", Json::array({bankSend("a", "b", "12abc")}), "a", "b", "0", "nlirma",
         TxType::send},
        {"amount not a list",
         Json::array({{{"@type", "MsgSend"},
                       {"from_address", "a"},
                       {"to_address", "b"},
                       {"amount", "oops"}}}),
         "a", "b", "0", "nlirma", TxType::send},
        {"coin not an object", Json::array({{{"@type", "MsgSend"}, {"amount", Json::array({42})}}}),
         "", "", "0", "nlirma", TxType::send},
        {"contract found by a bank search",
         Json::array({{{"@type", "/cosmwasm.wasm.v1.MsgExecuteContract"},
                       {"sender", "a"},
                       {"contract", "c"},
                       {"msg", {{"deposit", Json::object()}}},
                       {"funds", Json::array({{{"amount", "8"}}})}}}),
         "a", "c", "8", "nlirma", TxType::contractDeposit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = TxHistoryItem::fromTxResponse(txWith(c.messages), response("H", 1));
        EXPECT_EQ(item.from, c.from);
        EXPECT_EQ(item.to, c.to);
        EXPECT_EQ(item.amount.str(), c.amount);
        EXPECT_EQ(item.denom, c.denom);
        EXPECT_EQ(item.type, c.type);
    }
}

TEST(TxHistoryItem, VoteUnjailAndGrantReadings) {
    // A vote has no receiving address, so "to" holds a label with the proposal id and the memo
    // holds the chosen option. The label is built even when there is no message, which leaves
    // "Proposal #" with nothing after it.
    const auto vote =
        TxHistoryItem::fromVoteTx(txWith(Json::array({{{"@type", "/cosmos.gov.v1.MsgVote"},
                                                       {"voter", kMe},
                                                       {"proposal_id", "12"},
                                                       {"option", "VOTE_OPTION_NO"}}})),
                                  response("V", 5));
    EXPECT_EQ(vote.from, kMe);
    EXPECT_EQ(vote.to, "Proposal #12");
    EXPECT_EQ(vote.memo, "VOTE_OPTION_NO");
    EXPECT_EQ(vote.amount, 0);
    EXPECT_EQ(vote.type, TxType::vote);
    const auto emptyVote = TxHistoryItem::fromVoteTx(txWith(Json::array()), response("V", 5));
    EXPECT_EQ(emptyVote.to, "Proposal #");
    EXPECT_EQ(emptyVote.from, "");
    // A numeric proposal id is read in its text form.
    EXPECT_EQ(TxHistoryItem::fromVoteTx(txWith(Json::array({{{"proposal_id", 7}}})), {}).to,
              "Proposal #7");

    // The chain names the unjail member "validator_addr"; the longer name is read first.
    struct UnjailCase {
        Json message;
        std::string from;
    };
    // With both names present the longer one wins, so "z" is ignored. The messages carry no
    // "@type", which shows that the unjail reader does not depend on it.
    for (const auto& c : std::vector<UnjailCase>{
             {{{"validator_addr", "lirmavaloper1x"}}, "lirmavaloper1x"},
             {{{"validator_address", "lirmavaloper1y"}, {"validator_addr", "z"}}, "lirmavaloper1y"},
             {Json::object(), ""},
         }) {
        const auto unjail = TxHistoryItem::fromUnjailTx(txWith(Json::array({c.message})), {});
        EXPECT_EQ(unjail.from, c.from);
        EXPECT_EQ(unjail.to, "");
        EXPECT_EQ(unjail.type, TxType::unjail);
    }

    // One transaction may grant many permissions. These 27 messages must still give a single item,
    // with the grantee of the first.
    Json grants = Json::array();
    for (int i = 0; i < 27; ++i) {
        grants.push_back({{"@type", "/cosmos.authz.v1beta1.MsgGrant"},
                          {"granter", kMe},
                          {"grantee", "lirma1ops" + std::to_string(i)}});
    }
    const auto grant = TxHistoryItem::fromGrantTx(txWith(grants), response("G", 9));
    EXPECT_EQ(grant.from, kMe);
    EXPECT_EQ(grant.to, "lirma1ops0");
    EXPECT_EQ(grant.type, TxType::grantPermissions);
}

TEST(TxHistoryItem, CollateralReadings) {
    struct Case {
        const char* name;
        Json messages;
        TxType type;
        std::string party, amount;
    };
    // Unlike a bank send, the amount is one coin object and not a list of coins.
    const Json deposit = {{"@type", "/inference.collateral.MsgDepositCollateral"},
                          {"participant", kMe},
                          {"amount", {{"denom", "nlirma"}, {"amount", "500"}}}};
    const Json withdraw = {{"@type", "/inference.collateral.MsgWithdrawCollateral"},
                           {"participant", kMe},
                           {"amount", {{"denom", "uother"}, {"amount", "70"}}}};
    // The first deposit or withdrawal in the list decides the type, so a withdrawal ahead of a
    // deposit gives 70 and not 500. If neither is found, the item is a deposit of 0 with no party.
    // An amount that is not an object reads as 0, but the participant is kept.
    const std::vector<Case> cases = {
        {"deposit", Json::array({deposit}), TxType::collateralDeposit, kMe, "500"},
        {"withdraw, coin denomination ignored", Json::array({withdraw}), TxType::collateralWithdraw,
         kMe, "70"},
        {"first matching message", Json::array({{{"@type", "x"}}, withdraw, deposit}),
         TxType::collateralWithdraw, kMe, "70"},
        {"neither", Json::array({{{"@type", "/x.MsgSend"}}}), TxType::collateralDeposit, "", "0"},
        {"amount not an object",
         Json::array({{{"@type", "MsgDepositCollateral"}, {"participant", "p"}, {"amount", "9"}}}),
         TxType::collateralDeposit, "p", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = TxHistoryItem::fromCollateralTx(txWith(c.messages), response("C", 3));
        EXPECT_EQ(item.type, c.type);
        // Collateral has one party, so the participant is stored as both sender and receiver.
        EXPECT_EQ(item.from, c.party);
        EXPECT_EQ(item.to, c.party);
        EXPECT_EQ(item.amount.str(), c.amount);
        // The item reports nlirma even for the withdrawal, whose coin names another denomination.
        EXPECT_EQ(item.denom, "nlirma");
    }
}

// The amount is an attribute string and may carry its denomination directly after the digits, as
// in "5nlirma".
Json vestEvent(const std::string& participant, const std::string& amount) {
    return {{"type", "vest_reward"},
            {"attributes", Json::array({{{"key", "participant"}, {"value", participant}},
                                        {{"key", "amount"}, {"value", amount}}})}};
}

TEST(TxHistoryItem, VestingRewardTakesTheLargestOwnEventAndTheLastClaimedEpoch) {
    // The claims are wrapped in an authz MsgExec, so the reader has to look inside "msgs". Of the
    // three, the one made by another creator is skipped and epoch 42, from the later of the two
    // own claims, is taken.
    const Json tx = txWith(Json::array(
        {{{"@type", "/cosmos.authz.v1beta1.MsgExec"},
          {"msgs",
           Json::array(
               {{{"@type", "/inference.MsgClaimRewards"}, {"creator", kMe}, {"epoch_index", "41"}},
                {{"@type", "/inference.MsgClaimRewards"},
                 {"creator", "other"},
                 {"epoch_index", "1"}},
                {{"@type", "/inference.MsgClaimRewards"},
                 {"creator", kMe},
                 {"epoch_index", "42"}}})}}}));
    // Events of other participants do not count, so 100 is passed over. The own events carry 5 and
    // 9, and the result is the larger one, 9, not their sum of 14. An event without attributes is
    // skipped.
    const Json events = Json::array({vestEvent(kMe, "5nlirma"),
                                     vestEvent("lirma1other", "100nlirma"),
                                     {{"type", "transfer"}},
                                     vestEvent(kMe, "9nlirma")});
    const auto item =
        TxHistoryItem::fromVestingReward(tx, response("R", 4, {{"events", events}}), kMe);
    EXPECT_EQ(item.amount, 9);
    EXPECT_EQ(item.epochIndex, 42);
    EXPECT_EQ(item.from, "Epoch Reward");
    EXPECT_EQ(item.to, kMe);
    EXPECT_EQ(item.type, TxType::vestingReward);
    // The address given here matches neither side, so the answer has to come from the item being a
    // reward.
    EXPECT_TRUE(item.isReceive("someone else"));

    // A direct claim is read too; no events and no claim give 0 and no epoch.
    const auto direct = TxHistoryItem::fromVestingReward(
        txWith(Json::array(
            {{{"@type", "/inference.MsgClaimRewards"}, {"creator", kMe}, {"epoch_index", 7}}})),
        Json::object(), kMe);
    EXPECT_EQ(direct.epochIndex, 7);
    EXPECT_EQ(direct.amount, 0);
    // Events that are not a list are treated as if there were none.
    const auto none = TxHistoryItem::fromVestingReward(Json::object(), {{"events", "junk"}}, kMe);
    EXPECT_FALSE(none.epochIndex.has_value());
}

TEST(TxHistoryItem, ContractReadings) {
    // Both parts are taken by value and moved into the message, so the table rows share no JSON.
    auto contract = [](Json funds, Json msg) {
        return txWith(Json::array({{{"@type", "/cosmwasm.wasm.v1.MsgExecuteContract"},
                                    {"sender", kMe},
                                    {"contract", "lirma1contract"},
                                    {"msg", std::move(msg)},
                                    {"funds", std::move(funds)}}}));
    };
    struct Case {
        const char* name;
        Json tx;
        TxType type;
        std::string amount, memo;
    };
    // The first key of "msg" becomes the memo, and "withdraw" there marks a withdrawal; anything
    // else, including a message that is no object, is a deposit. Coins in "funds" take priority
    // over the amount inside the message: with 200 in funds and 300 in the message, the result is
    // 200. The inner amount may be a string or a number.
    const std::vector<Case> cases = {
        {"withdraw amount from msg", contract(Json::array(), {{"withdraw", {{"amount", "300"}}}}),
         TxType::contractWithdraw, "300", "withdraw"},
        {"funds win",
         contract(Json::array({{{"amount", "200"}}}), {{"withdraw", {{"amount", "300"}}}}),
         TxType::contractWithdraw, "200", "withdraw"},
        {"first key decides",
         contract(Json::array(), {{"stake", {{"amount", 11}}}, {"withdraw", Json::object()}}),
         TxType::contractDeposit, "11", "stake"},
        {"msg not an object", contract(Json::array(), "withdraw"), TxType::contractDeposit, "0",
         ""},
        {"funds not a list", contract("many", Json::object()), TxType::contractDeposit, "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = TxHistoryItem::fromContractTx(c.tx, response("K", 2));
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.amount.str(), c.amount);
        EXPECT_EQ(item.memo, c.memo);
        EXPECT_EQ(item.from, kMe);
        EXPECT_EQ(item.to, "lirma1contract");
    }
}

TEST(TxHistoryItem, MalformedInputNeverThrows) {
    // The entries go wrong at successively deeper levels: the transaction itself, its body, the
    // message list, the single message, its fields and the messages nested in a MsgExec.
    const std::vector<Json> junk = {
        Json(),
        Json(42),
        Json("text"),
        Json::array({1, 2}),
        Json::parse(R"({"body": []})"),
        Json::parse(R"({"body": {"messages": {"@type": "MsgSend"}}})"),
        Json::parse(R"({"body": {"messages": [null, 5, "MsgSend", [], {"@type": 7}]}})"),
        Json::parse(R"({"body": {"messages": [{"@type": "MsgSend", "from_address": {"a": 1},
                        "amount": [{"amount": 1e300, "denom": null}]}]}})"),
        Json::parse(
            R"({"body": {"messages": [{"@type": "MsgExec", "msgs": [1, {"@type": []}]}]}})"),
    };
    const std::vector<Json> responses = {
        Json(),
        Json::array(),
        Json::parse(R"({"height": 99999999999999999999999, "code": "0", "timestamp": 5,
                        "txhash": ["x"], "events": [{"type": "vest_reward", "attributes": [1, {"key": null}]}]})"),
        Json::parse(R"({"height": "-12", "timestamp": "2024-13-45T99:00:00Z"})"),
    };
    for (const auto& tx : junk) {
        for (const auto& r : responses) {
            // The nine transactions are combined with the four responses, which gives 36 pairs for
            // the seven readers. The readers share one block, so a throw in one skips those after
            // it for that pair.
            EXPECT_NO_THROW({
                TxHistoryItem::fromTxResponse(tx, r);
                TxHistoryItem::fromVoteTx(tx, r);
                TxHistoryItem::fromUnjailTx(tx, r);
                TxHistoryItem::fromGrantTx(tx, r);
                TxHistoryItem::fromCollateralTx(tx, r);
                TxHistoryItem::fromVestingReward(tx, r, kMe);
                TxHistoryItem::fromContractTx(tx, r);
            });
        }
    }
    // Bytes that are not UTF-8 inside values already decoded pass through untouched.
    Json binary = txWith(Json::array({{{"@type", {{"k", std::string("MsgSend\xff")}}},
                                       {"from_address", std::string("\xff\xfe")}}}));
    // The JSON library throws when it has to serialise text that is not UTF-8. Turning such a
    // value into its JSON text as a fallback would therefore fail here, notably for the "@type",
    // which is an object.
    EXPECT_NO_THROW(TxHistoryItem::fromTxResponse(binary, Json()));
    EXPECT_NO_THROW(TxHistoryItem::fromContractTx(binary, Json()));
    // A huge height does not fit and reads as 0; a string code is not the number 0.
    const auto item = TxHistoryItem::fromGrantTx(Json(), responses[2]);
    // The response comes from index 2 of the list above, the one with the oversized height and the
    // string code, so the order of that list matters.
    EXPECT_EQ(item.height, 0);
    EXPECT_FALSE(item.success);
    // Huge digit strings are exact amounts.
    const auto big = TxHistoryItem::fromTxResponse(
        txWith(Json::array({bankSend("a", "b", "123456789012345678901234567890")})), Json());
    // Thirty digits do not fit any built-in integer, so the string must go straight into the wide
    // amount type.
    EXPECT_EQ(big.amount.str(), "123456789012345678901234567890");
}

TEST(TxSearchItem, PairsResponsesWithTransactions) {
    // Pairs are formed by position, and the responses set the count: two responses against three
    // transactions give two items, and the surplus transaction is dropped.
    const Json answer = {{"txs", Json::array({{{"body", {{"memo", "one"}}}},
                                              {{"body", {{"memo", "two"}}}},
                                              {{"body", {{"memo", "surplus"}}}}})},
                         {"tx_responses", Json::array({response("A", 5), response("B", 6)})}};
    const auto items = TxSearchItem::fromSearchResponse(answer);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].tx["body"]["memo"], "two");
    EXPECT_EQ(items[1].height(), 6);
    EXPECT_EQ(items[0].txhash(), "A");

    const Json fewerTxs = {{"txs", Json::array()},
                           {"tx_responses", Json::array({response("A", 1)})}};
    ASSERT_EQ(TxSearchItem::fromSearchResponse(fewerTxs).size(), 1u);
    // A response without a transaction is kept and gets an empty object, which the readers accept.
    EXPECT_EQ(TxSearchItem::fromSearchResponse(fewerTxs)[0].tx, Json::object());

    // An answer is taken whole or not at all. In the third row the response with hash "A" is
    // readable, yet the 5 beside it empties the result.
    for (const char* bad :
         {R"([])", R"("x")", R"({"tx_responses": [{"txhash": "A"}, 5]})",
          R"({"tx_responses": [{}], "txs": ["no"]})", R"({"tx_responses": {}})", R"({})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(TxSearchItem::fromSearchResponse(Json::parse(bad)).empty());
    }
}

TEST(TxSearchItem, DoubleSearchKeepsTheFirstOfEachHashByHeight) {
    auto item = [](const std::string& hash, std::int64_t height, const std::string& memo) {
        return TxSearchItem{{{"body", {{"memo", memo}}}}, response(hash, height)};
    };
    Json noHash = response("", 50);
    // The helper writes a hash every time, so the member is removed here to get a response that
    // has none.
    noHash.erase("txhash");
    const auto merged = TxSearchItem::mergeSearches(
        {item("A", 10, "sent"), item("B", 30, "sent"), TxSearchItem{Json::object(), noHash}},
        {item("A", 10, "received"), item("C", 20, "received"),
         TxSearchItem{Json::object(), noHash}});
    std::vector<std::string> order;
    for (const auto& m : merged) order.push_back(m.txhash() + ":" + std::to_string(m.height()));
    // Six entries become four, sorted by falling height. The two without a hash share the empty
    // one and collapse into a single entry, just as the two with hash "A" do.
    EXPECT_EQ(order, (std::vector<std::string>{":50", "B:30", "C:20", "A:10"}));
    // For "A" the entry from the first search survives, so the order of the two arguments matters.
    EXPECT_EQ(merged.back().tx["body"]["memo"], "sent");
}

TEST(TxHistory, MergeKeepsTheMostSpecificReadingAndSortsByHeight) {
    // Some hashes are placed in several result lists at once, since one transaction can match more
    // than one search. Heights differ between hashes, which makes the expected order unambiguous.
    TxSearchResults r;
    // Self-transfer found by both bank searches.
    r.bank = {{txWith(Json::array({bankSend(kMe, kMe, "4")})), response("SELF", 100)},
              {txWith(Json::array({bankSend("lirma1x", kMe, "6")})), response("REWARD", 90)},
              {txWith(Json::array({bankSend(kMe, "lirma1y", "2")})), response("OUT", 95)},
              {txWith(Json::array({bankSend("c", "d", "1")})), response("EVERYWHERE", 10)}};
    // The reward also appears among the bank transfers above. "EVERYWHERE" is in four lists: bank,
    // vesting, votes and contracts.
    r.vesting = {
        {Json::object(), response("REWARD", 90, {{"events", Json::array({vestEvent(kMe, "6")})}})},
        {Json::object(), response("EVERYWHERE", 10)}};
    r.votes = {{txWith(Json::array({{{"voter", kMe}, {"proposal_id", "3"}}})),
                response("EVERYWHERE", 10)}};
    // The message has no "@type"; standing in the contract list is enough for it to be read as a
    // contract call.
    r.contracts = {
        {txWith(Json::array({{{"sender", kMe}, {"msg", {{"withdraw", Json::object()}}}}})),
         response("EVERYWHERE", 10)}};
    r.collateral = {{Json::object(), response("COL", 97)}};
    r.grants = {{Json::object(), response("COL", 97)}};
    r.unjails = {{Json::object(), response("UNJ", 99)}};

    const auto history = buildTxHistory(r, kMe);
    std::vector<std::string> order;
    for (const auto& h : history) order.push_back(h.txhash);
    // The heights in this order are 100, 99, 97, 95, 90 and 10, with one item for each hash.
    EXPECT_EQ(order,
              (std::vector<std::string>{"SELF", "UNJ", "COL", "OUT", "REWARD", "EVERYWHERE"}));
    // The bank reader alone reports a send. The history turns it into a receive when the own
    // address is the recipient, even if it is the sender as well.
    EXPECT_EQ(history[0].type, TxType::receive);
    EXPECT_TRUE(history[0].isReceive(kMe));
    EXPECT_EQ(history[1].type, TxType::unjail);
    EXPECT_EQ(history[2].type, TxType::collateralDeposit);  // collateral before grant
    EXPECT_EQ(history[3].type, TxType::send);
    EXPECT_FALSE(history[3].isReceive(kMe));
    // The vesting reading replaces the plain transfer from the bank search with the same hash.
    EXPECT_EQ(history[4].type, TxType::vestingReward);
    EXPECT_EQ(history[5].type, TxType::contractWithdraw);  // contract before everything
}

}  // namespace
}  // namespace lirma
