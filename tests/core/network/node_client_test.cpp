/*
 * Drives the client against a fake node that records what it receives and answers as told, and
 * feeds the static parse functions with JSON directly. One table, built by endpoints(), pairs a
 * request's name with its expected paths and a way to run it; the path test walks the whole table,
 * and the error test looks rows up by name. The remaining tests pin down single answers: what
 * counts as a value, as nothing, or as an exception. Answers must be set on the fake node before
 * the request is awaited, and its record must be cleared between requests that share it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/errors.h"
#include "core/network/node_client.h"
#include "support/await_task.h"
#include "support/fake_node.h"

using namespace lirma;
using namespace lirma::test;
using namespace std::chrono_literals;

namespace {

// Both addresses consist of letters and digits, so they need no percent-encoding and the expected
// paths can contain them unchanged.
const std::string kAddress = "lirma1qypqxpq9qcrsszg2pvxq6rs0zqg3yyc5z5tpwp";
const std::string kValoper = "lirmavaloper1qypqxpq9qcrsszg2pvxq6rs0zqg3yyc5lzv7xu";

// Starts one request of the client and waits for it, whatever its outcome.
using Call = std::function<QCoro::Task<void>(const NodeClient&)>;

// Hides the result type of a request, so that requests returning different types fit in one table.
// T has to be written out at the call, as in call<NodeStatus>(...), because it cannot be deduced
// from a lambda.
template <typename T>
Call call(std::function<QCoro::Task<T>(const NodeClient&)> operation) {
    return [operation](const NodeClient& client) -> QCoro::Task<void> {
        // The inner coroutine takes the task as a parameter and captures nothing: parameters are
        // moved into the coroutine frame, while captures would die with this temporary lambda. An
        // exception from the request passes through co_await to whoever awaits the wrapper. The
        // client is held by reference and must outlive the returned task.
        return [](QCoro::Task<T> task) -> QCoro::Task<void> { co_await task; }(operation(client));
    };
}

struct Endpoint {
    // Key by which the error test finds the row, so it must be unique in the table.
    const char* name;
    const char* method;
    const char* proxyBase;  // what proxy mode puts between the node URL and the path
    // In the order the client sends them; a request that makes two searches lists two paths.
    std::vector<std::string> paths;
    Call run;
};

// Expects a head that ends inside an open quote (%27) and closes it after the address:
// "?query=transfer.recipient%3D%27" becomes "?query=transfer.recipient%3D%27" + address + "%27",
// followed by the fixed order and limit.
std::string search(const std::string& head) {
    return "/cosmos/tx/v1beta1/txs" + head + kAddress +
           "%27&order_by=ORDER_BY_DESC&pagination.limit=50";
}

// A row added here is covered by the path test without further work; its behaviour on errors needs
// rows in ErrorConventionsPerRequest as well. The participants row has an empty proxyBase because
// that path sits directly under the node URL in both modes.
std::vector<Endpoint> endpoints() {
    using C = const NodeClient&;
    return {
        {"status", "GET", "/chain-rpc", {"/status"}, call<NodeStatus>([](C c) {
             return c.getNodeStatus();
         })},
        {"participants",
         "GET",
         "",
         {"/v1/epochs/current/participants"},
         call<std::vector<std::string>>([](C c) { return c.fetchParticipantHosts(); })},
        {"account",
         "GET",
         "/chain-api",
         {"/cosmos/auth/v1beta1/accounts/" + kAddress},
         call<AccountInfo>([](C c) { return c.getAccountInfo(kAddress); })},
        {"broadcast",
         "POST",
         "/chain-api",
         {"/cosmos/tx/v1beta1/txs"},
         call<BroadcastResult>([](C c) { return c.broadcastTx("AQID"); })},
        {"lookup",
         "GET",
         "/chain-api",
         {"/cosmos/tx/v1beta1/txs/ABCDEF0123"},
         call<std::optional<BroadcastResult>>([](C c) { return c.getTxByHash("ABCDEF0123"); })},
        {"spendable",
         "GET",
         "/chain-api",
         {"/cosmos/bank/v1beta1/spendable_balances/" + kAddress},
         call<Json>([](C c) { return c.getSpendableBalance(kAddress); })},
        {"vesting",
         "GET",
         "/chain-api",
         {"/brevicore/inference/streamvesting/total_vesting/" + kAddress},
         call<std::optional<Json>>([](C c) { return c.getVesting(kAddress); })},
        {"bank history",
         "GET",
         "/chain-api",
         {search("?query=message.action%3D%27/cosmos.bank.v1beta1.MsgSend%27%20AND%20message."
                 "sender%3D%27"),
          search("?query=transfer.recipient%3D%27")},
         call<std::vector<Json>>([](C c) { return c.getTxHistory(kAddress); })},
        {"vesting rewards",
         "GET",
         "/chain-api",
         {search("?query=vest_reward.participant%3D%27")},
         call<std::vector<Json>>([](C c) { return c.getVestingRewards(kAddress); })},
        {"collateral history",
         "GET",
         "/chain-api",
         {search("?query=message.action%3D%27/inference.collateral.MsgDepositCollateral%27%20AND%"
                 "20message.sender%3D%27"),
          search("?query=message.action%3D%27/inference.collateral.MsgWithdrawCollateral%27%20AND%"
                 "20message.sender%3D%27")},
         call<std::vector<Json>>([](C c) { return c.getCollateralTxHistory(kAddress); })},
        {"grants",
         "GET",
         "/chain-api",
         {search("?query=message.action%3D%27/cosmos.authz.v1beta1.MsgGrant%27%20AND%20message."
                 "sender%3D%27")},
         call<std::vector<Json>>([](C c) { return c.getGrantTxHistory(kAddress); })},
        {"unjails",
         "GET",
         "/chain-api",
         {search("?query=message.action%3D%27/cosmos.slashing.v1beta1.MsgUnjail%27%20AND%"
                 "20message.sender%3D%27")},
         call<std::vector<Json>>([](C c) { return c.getUnjailTxHistory(kAddress); })},
        {"votes",
         "GET",
         "/chain-api",
         {search("?query=message.action%3D%27/cosmos.gov.v1.MsgVote%27%20AND%20message.sender%"
                 "3D%27")},
         call<std::vector<Json>>([](C c) { return c.getVoteTxHistory(kAddress); })},
        {"contracts",
         "GET",
         "/chain-api",
         {search("?query=message.action%3D%27/cosmwasm.wasm.v1.MsgExecuteContract%27%20AND%"
                 "20message.sender%3D%27")},
         call<std::vector<Json>>([](C c) { return c.getContractTxHistory(kAddress); })},
        {"proposals",
         "GET",
         "/chain-api",
         {"/cosmos/gov/v1/proposals?proposal_status=2&pagination.limit=50&pagination.reverse=true"},
         call<std::optional<Json>>([](C c) { return c.getProposals(2); })},
        {"proposal",
         "GET",
         "/chain-api",
         {"/cosmos/gov/v1/proposals/17"},
         call<std::optional<Json>>([](C c) { return c.getProposal("17"); })},
        {"collateral",
         "GET",
         "/chain-api",
         {"/brevicore/inference/collateral/collateral/" + kAddress},
         call<std::optional<Json>>([](C c) { return c.getCollateral(kAddress); })},
        {"unbonding",
         "GET",
         "/chain-api",
         {"/brevicore/inference/collateral/unbonding/" + kAddress},
         call<std::optional<Json>>([](C c) { return c.getUnbondingCollateral(kAddress); })},
        {"validator",
         "GET",
         "/chain-api",
         {"/cosmos/staking/v1beta1/validators/" + kValoper},
         call<std::optional<Json>>([](C c) { return c.getValidatorInfo(kValoper); })},
    };
}

// For callers that care about what was sent and not what came back. The path test answers
// everything with {}, which some parsers reject: parseAccountInfo and parseBroadcastResult both
// throw on it.
void runQuietly(const Call& run, const NodeClient& client) {
    try {
        awaitTask(run(client));
    } catch (...) {
    }
}

}  // namespace

// Every request, in both modes, reaches the node at exactly the path the chain serves it under.
// Bases are joined as plain text: a node URL that ends in "/" keeps its doubled slash in the URL
// the client builds (Qt's HTTP layer then collapses it on the wire).
TEST(NodeClient, EveryRequestGoesToItsExactPath) {
    FakeNode node;
    // One answer for whatever path is asked, so requests need no routes of their own here.
    node.setDefault(FakeResponse::json(Json::object()));
    for (const std::string suffix : {"", "/"}) {
        for (const bool proxy : {true, false}) {
            NodeClient client(node.url() + suffix, proxy);
            EXPECT_EQ(client.nodeUrl(), node.url() + suffix);
            // Without proxy mode both bases are the bare node URL, since the chain's API and RPC
            // paths then follow it directly.
            EXPECT_EQ(client.apiUrl(), node.url() + suffix + (proxy ? "/chain-api" : ""));
            EXPECT_EQ(client.rpcUrl(), node.url() + suffix + (proxy ? "/chain-rpc" : ""));
            for (const Endpoint& endpoint : endpoints()) {
                // The node is shared by all rows and modes; without this, earlier requests would
                // show up in the list compared below.
                node.clearRequests();
                runQuietly(endpoint.run, client);
                std::vector<std::string> expected;
                for (const std::string& path : endpoint.paths) {
                    // For "status" this gives "/chain-rpc/status" in proxy mode and "/status"
                    // otherwise. The suffix is left out of the expectation because the doubled
                    // slash no longer exists when the request arrives.
                    expected.push_back((proxy ? endpoint.proxyBase : "") + path);
                }
                std::vector<std::string> seen;
                for (const RecordedRequest& request : node.requests()) {
                    seen.push_back(request.path);
                    EXPECT_EQ(request.method, endpoint.method) << endpoint.name;
                }
                // Comparing whole lists also catches a missing, repeated or reordered request, not
                // just a wrong path.
                EXPECT_EQ(seen, expected) << endpoint.name << " proxy=" << proxy;
            }
        }
    }
    // Composed as text: "/" + "/chain-rpc" + "/status".
    EXPECT_EQ(NodeClient("http://h:8000/", true).rpcUrl() + "/status",
              "http://h:8000//chain-rpc/status");
}

TEST(NodeClient, BroadcastPostsTheTransactionInSyncMode) {
    FakeNode node;
    // The HTTP request succeeds while the transaction is refused with code 5. Such a refusal has
    // to come back as a result for the caller to inspect, not as an exception.
    node.on("POST", "/chain-api/cosmos/tx/v1beta1/txs",
            FakeResponse::json({{"tx_response",
                                 {{"height", "0"},
                                  {"txhash", "AB12"},
                                  {"code", 5},
                                  {"raw_log", "insufficient funds"}}}}));
    NodeClient client(node.url(), true);
    BroadcastResult result = awaitTask(client.broadcastTx("CgQKAgoA"));
    EXPECT_EQ(result.code, 5);
    EXPECT_EQ(result.txhash, "AB12");
    EXPECT_EQ(result.rawLog, "insufficient funds");
    // Must stop the test on failure, because the next line indexes the first request.
    ASSERT_EQ(node.requests().size(), 1u);
    // Compared as text, so key order and spacing count too.
    EXPECT_EQ(node.requests()[0].body, R"({"tx_bytes":"CgQKAgoA","mode":"BROADCAST_MODE_SYNC"})");
}

// What each request does when the node answers with an error status or cannot be reached.
TEST(NodeClient, ErrorConventionsPerRequest) {
    // Fails means an HttpException reaches the caller; Nothing means the call completes without
    // throwing. What it then returns is checked in FailuresThatPassGiveNothingOrEmpty.
    enum Expect { Fails, Nothing };
    struct Case {
        const char* endpoint;
        std::optional<int> status;  // none: connection refused
        Expect expect;
    };
    // Vesting, collateral and unbonding turn a 404 into nothing but fail on other errors, so a
    // caller can tell "no such record" from a node in trouble. The validator request treats 400
    // like 404. A spendable balance fails even on 404, while the history searches, participants,
    // lookup and proposals let their errors pass.
    const std::vector<Case> cases = {
        {"status", 404, Fails},
        {"status", std::nullopt, Fails},
        {"participants", 500, Nothing},
        {"participants", std::nullopt, Nothing},
        {"account", 404, Fails},
        {"account", std::nullopt, Fails},
        {"broadcast", 500, Fails},
        {"broadcast", std::nullopt, Fails},
        {"lookup", 404, Nothing},
        {"lookup", 500, Nothing},
        {"lookup", std::nullopt, Nothing},
        {"spendable", 404, Fails},
        {"spendable", 500, Fails},
        {"vesting", 404, Nothing},
        {"vesting", 500, Fails},
        {"vesting", 400, Fails},
        {"vesting", std::nullopt, Fails},
        {"bank history", 500, Nothing},
        {"vesting rewards", 404, Nothing},
        {"collateral history", std::nullopt, Nothing},
        {"grants", 500, Nothing},
        {"unjails", 500, Nothing},
        {"votes", 500, Nothing},
        {"contracts", 500, Nothing},
        {"proposals", 500, Nothing},
        {"proposals", std::nullopt, Nothing},
        {"proposal", 404, Nothing},
        {"collateral", 404, Nothing},
        {"collateral", 500, Fails},
        {"collateral", std::nullopt, Fails},
        {"unbonding", 404, Nothing},
        {"unbonding", 503, Fails},
        {"validator", 404, Nothing},
        {"validator", 400, Nothing},
        {"validator", 503, Fails},
        {"validator", std::nullopt, Fails},
    };
    FakeNode live;
    // A second node that refuses from the start, so the live one can keep answering whatever the
    // order of the cases.
    FakeNode refused;
    refused.refuse();
    // Kept for the whole loop, because the pointer found below points into it.
    const std::vector<Endpoint> all = endpoints();
    for (const Case& c : cases) {
        const Endpoint* endpoint = nullptr;
        for (const Endpoint& e : all) {
            // Both names are C strings; without the conversion, == would compare addresses instead
            // of text.
            if (std::string(e.name) == c.endpoint) endpoint = &e;
        }
        // A mistyped name in the cases ends the test here rather than dereferencing null below.
        ASSERT_NE(endpoint, nullptr) << c.endpoint;
        if (c.status) live.setDefault(FakeResponse::error(*c.status, "failed"));
        NodeClient client(c.status ? live.url() : refused.url(), true);
        const std::string label =
            std::string(c.endpoint) + " " + (c.status ? std::to_string(*c.status) : "refused");
        if (c.expect == Fails) {
            try {
                awaitTask(endpoint->run(client));
                ADD_FAILURE() << label << " did not fail";
            } catch (const HttpException& error) {
                // Covers refusal as well: with no answer there is no status, so the exception must
                // carry an empty one. An exception of another type is not caught and fails the
                // test.
                EXPECT_EQ(error.status(), c.status) << label;
            }
        } else {
            EXPECT_NO_THROW(awaitTask(endpoint->run(client))) << label;
        }
    }
}

// Where a failure becomes "nothing", the caller must see nothing, not a default value.
TEST(NodeClient, FailuresThatPassGiveNothingOrEmpty) {
    FakeNode node;
    node.setDefault(FakeResponse::withStatus(404));
    // A route set for one path takes precedence over the 404 default. Of the two bank searches,
    // the sender search therefore fails and this recipient search succeeds.
    node.on("GET", "/chain-api" + search("?query=transfer.recipient%3D%27"),
            FakeResponse::json({{"txs", Json::array()}, {"tx_responses", Json::array()}}));
    node.on("GET", "/chain-api/cosmos/staking/v1beta1/validators/" + kValoper,
            FakeResponse::raw("{broken", 200));
    NodeClient client(node.url(), true);

    // Comparing with nullopt is stricter than checking for empty JSON: an optional that holds null
    // or {} would fail here.
    EXPECT_EQ(awaitTask(client.getVesting(kAddress)), std::nullopt);
    EXPECT_EQ(awaitTask(client.getCollateral(kAddress)), std::nullopt);
    EXPECT_EQ(awaitTask(client.getUnbondingCollateral(kAddress)), std::nullopt);
    EXPECT_EQ(awaitTask(client.getProposal("3")), std::nullopt);
    EXPECT_EQ(awaitTask(client.getProposals(2)), std::nullopt);
    EXPECT_EQ(awaitTask(client.getTxByHash("AB")), std::nullopt);
    EXPECT_TRUE(awaitTask(client.fetchParticipantHosts()).empty());
    // A malformed validator answer is nothing as well.
    EXPECT_EQ(awaitTask(client.getValidatorInfo(kValoper)), std::nullopt);
    // The failed first bank search is skipped; the second still counts.
    std::vector<Json> bank = awaitTask(client.getTxHistory(kAddress));
    // One entry per answered search, not per transaction: the answer that got through lists no
    // transactions and still counts.
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_TRUE(bank[0].contains("tx_responses"));
}

TEST(NodeClient, StatusReadsEnvelopeOrBareObject) {
    struct Case {
        const char* answer;
        std::string network;
        bool syncing;
        // Defaults to no height, so rows that expect none can leave it out.
        std::optional<std::int64_t> height = std::nullopt;
    };
    // Fields are read from "result" when it is there, otherwise from the top level. Only a JSON
    // true means syncing; the string "true" and the number 1 do not. A height string may have at
    // most 18 digits: 999999999999999999 is taken, while 1000000000000000000 is dropped although
    // it would fit in 64 bits.
    const std::vector<Case> cases = {
        {R"({"jsonrpc":"2.0","id":-1,"result":{"node_info":{"network":"lirma-mainnet"},
            "sync_info":{"catching_up":true,"latest_block_height":"12"}}})",
         "lirma-mainnet", true, 12},
        {R"({"node_info":{"network":"lirma-mainnet"},"sync_info":{"catching_up":false}})",
         "lirma-mainnet", false},
        {R"({"node_info":{"network":"other-1"},"sync_info":{"catching_up":"true"}})", "other-1",
         false},
        {R"({})", "", false},
        {R"({"result":{}})", "", false},
        {R"({"node_info":{},"sync_info":{"catching_up":1}})", "", false},
        // A height is digits (or a plain number); anything else is no height, not a failure.
        {R"({"sync_info":{"latest_block_height":4000}})", "", false, 4000},
        {R"({"sync_info":{"latest_block_height":"999999999999999999"}})", "", false,
         999'999'999'999'999'999},
        {R"({"sync_info":{"latest_block_height":"1000000000000000000"}})", "", false},
        {R"({"sync_info":{"latest_block_height":"-5"}})", "", false},
        {R"({"sync_info":{"latest_block_height":"12a"}})", "", false},
        {R"({"sync_info":{"latest_block_height":""}})", "", false},
        {R"({"sync_info":{"latest_block_height":-5}})", "", false},
        {R"({"sync_info":{"latest_block_height":1.5}})", "", false},
        {R"({"sync_info":{"latest_block_height":{"h":1}}})", "", false},
    };
    for (const Case& c : cases) {
        // The latency is measured by the caller and passed through, so 42 must come back whatever
        // the answer holds.
        NodeStatus status = NodeClient::parseNodeStatus(Json::parse(c.answer), 42);
        EXPECT_EQ(status.network, c.network) << c.answer;
        EXPECT_EQ(status.isSyncing, c.syncing) << c.answer;
        EXPECT_EQ(status.latencyMs, 42);
        EXPECT_EQ(status.latestHeight, c.height) << c.answer;
    }
    // A missing part is tolerated, a part of the wrong type is not: {"result":{}} parses above,
    // {"result":[1]} throws.
    for (const char* malformed :
         {"[]", "\"ok\"", "null", R"({"result":[1]})", R"({"sync_info":"yes"})"}) {
        EXPECT_THROW(NodeClient::parseNodeStatus(Json::parse(malformed), 0), LirmaException)
            << malformed;
    }
}

TEST(NodeClient, StatusMeasuresLatencyAndFailsOnRefusal) {
    FakeNode node;
    node.on("GET", "/chain-rpc/status",
            FakeResponse::json({{"result", {{"node_info", {{"network", "lirma-mainnet"}}}}}})
                .after(120ms));
    NodeClient client(node.url(), true);
    NodeStatus status = awaitTask(client.getNodeStatus());
    EXPECT_EQ(status.network, "lirma-mainnet");
    // One millisecond under the delay, leaving room for rounding. The upper bound is loose enough
    // for a slow machine, yet would catch a value in microseconds (about 120000).
    EXPECT_GE(status.latencyMs, 119);
    EXPECT_LT(status.latencyMs, 5000);

    // The same client now meets a refusal: the status request throws, while the participants
    // request turns it into an empty list.
    node.refuse();
    EXPECT_THROW(awaitTask(client.getNodeStatus(), 15s), HttpException);
    EXPECT_TRUE(awaitTask(client.fetchParticipantHosts()).empty());
}

TEST(NodeClient, ParticipantHostsAreDistinctAndInOrder) {
    // Each entry is reduced to its host, without scheme, port or path. "node-b:9000" has no scheme
    // and yields no host, the address with a space is invalid, and empty or absent URLs are
    // skipped.
    const Json answer = Json::parse(R"({"active_participants":{"participants":[
        {"index":"a","inference_url":"http://node-a.example.net:8080/v1"},
        {"inference_url":"https://node-a.example.net"},
        {"inference_url":""},
        {"inference_url":"node-b:9000"},
        {"inference_url":"http://10.0.0.7:8000"},
        {"inference_url":"http://exa mple.com"},
        {"other":"no url"},
        {"inference_url":"HTTP://Node-C.Example.NET:1/path?q=1"},
        {"inference_url":"http://10.0.0.7/again"}
    ]}})");
    // Nine entries leave three hosts: the second and the last repeat earlier ones, and
    // "Node-C.Example.NET" is lowercased. Order is that of first appearance.
    EXPECT_EQ(NodeClient::parseParticipantHosts(answer),
              (std::vector<std::string>{"node-a.example.net", "10.0.0.7", "node-c.example.net"}));
    for (const char* empty : {R"({})", R"({"active_participants":{}})", "null"}) {
        EXPECT_TRUE(NodeClient::parseParticipantHosts(Json::parse(empty)).empty()) << empty;
    }

    FakeNode node;
    node.on("GET", "/v1/epochs/current/participants", FakeResponse::json(answer));
    // Participants that are numbers instead of objects. The client is given a node URL with a
    // path, "/bad", to reach this answer, and the fetch must end in an empty list rather than an
    // exception.
    node.on("GET", "/bad/v1/epochs/current/participants",
            FakeResponse::json({{"active_participants", {{"participants", {1, 2}}}}}));
    EXPECT_EQ(awaitTask(NodeClient(node.url(), true).fetchParticipantHosts()).size(), 3u);
    EXPECT_TRUE(awaitTask(NodeClient(node.url() + "/bad", true).fetchParticipantHosts()).empty());
}

TEST(NodeClient, AccountCountersFromEveryAccountShape) {
    struct Case {
        const char* answer;
        std::uint64_t number;
        std::uint64_t sequence;
    };
    // The counters may sit in the account itself, in base_account, or one level deeper in
    // base_vesting_account. Absent counters read as 0. The last row is the largest unsigned 64-bit
    // value, which a signed type could not hold.
    const std::vector<Case> cases = {
        {R"({"account":{"@type":"/cosmos.auth.v1beta1.BaseAccount","account_number":"12","sequence":"4"}})",
         12, 4},
        {R"({"account":{"base_account":{"account_number":"7","sequence":"3"},"name":"m"}})", 7, 3},
        {R"({"account":{"base_vesting_account":{"base_account":{"account_number":"9","sequence":"1"}}}})",
         9, 1},
        {R"({"account":{"address":"x"}})", 0, 0},
        {R"({"account":{"account_number":18446744073709551615,"sequence":0}})",
         18446744073709551615ull, 0},
    };
    for (const Case& c : cases) {
        AccountInfo info = NodeClient::parseAccountInfo(Json::parse(c.answer));
        EXPECT_EQ(info.accountNumber, c.number) << c.answer;
        EXPECT_EQ(info.sequence, c.sequence) << c.answer;
    }
    // Unlike an absent counter, one that is present but unreadable must throw and not become 0: a
    // transaction signed with the wrong sequence is rejected by the chain. 18446744073709551616 is
    // one past the largest value and must not wrap round to 0.
    for (const char* bad :
         {R"({})", R"({"account":null})", R"({"account":"x"})",
          R"({"account":{"account_number":"0x10"}})", R"({"account":{"account_number":"-1"}})",
          R"({"account":{"sequence":"1 "}})", R"({"account":{"sequence":""}})",
          R"({"account":{"sequence":"18446744073709551616"}})",
          R"({"account":{"sequence":true}})"}) {
        EXPECT_THROW(NodeClient::parseAccountInfo(Json::parse(bad)), LirmaException) << bad;
    }
}

TEST(NodeClient, BroadcastAndLookupAnswers) {
    BroadcastResult bare = NodeClient::parseBroadcastResult(Json::parse(R"({"tx_response":{}})"));
    EXPECT_EQ(bare.code, 0);
    EXPECT_EQ(bare.txhash, "");
    EXPECT_EQ(bare.rawLog, "");
    // Defaults apply to absent fields only; a missing tx_response or a field of the wrong type
    // throws.
    for (const char* bad : {R"({})", R"({"tx_response":"x"})", R"({"tx_response":{"code":"5"}})",
                            R"({"tx_response":{"code":1.5}})", R"({"tx_response":{"txhash":7}})",
                            R"({"tx_response":{"raw_log":[]}})"}) {
        EXPECT_THROW(NodeClient::parseBroadcastResult(Json::parse(bad)), LirmaException) << bad;
    }

    // Hashes are matched without regard to case: "ff01" finds "FF01", and the result keeps the
    // node's spelling.
    auto found = NodeClient::parseTxLookup(
        Json::parse(R"({"tx":{},"tx_response":{"code":0,"txhash":"FF01","raw_log":""}})"), "ff01");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->txhash, "FF01");
    // An answer about another transaction is no answer about this one.
    EXPECT_EQ(
        NodeClient::parseTxLookup(Json::parse(R"({"tx_response":{"txhash":"FF02"}})"), "FF01"),
        std::nullopt);
    // Logs are node text: shown without format characters and cut when long.
    const Json log = {{"tx_response", {{"raw_log", "out of \u202Egas" + std::string(400, '.')}}}};
    // Dumped and parsed again so that the log passes through JSON text, as a node's answer would.
    const std::string shown = NodeClient::parseBroadcastResult(Json::parse(log.dump())).rawLog;
    // "out of gas" is 10 characters once the direction mark is gone, so 290 dots fill the limit of
    // 300; the other 110 give way to "...".
    EXPECT_EQ(shown, "out of gas" + std::string(290, '.') + "...");
    auto withoutHash =
        NodeClient::parseTxLookup(Json::parse(R"({"tx_response":{"code":13}})"), "AB");
    ASSERT_TRUE(withoutHash);
    EXPECT_EQ(withoutHash->code, 13);
    // The answer names no hash, so the one asked for is filled in.
    EXPECT_EQ(withoutHash->txhash, "AB");
    EXPECT_EQ(NodeClient::parseTxLookup(Json::parse(R"({"tx":{}})"), "AB"), std::nullopt);
    // The same kind of bad code that makes parseBroadcastResult throw is merely nothing in a
    // lookup.
    EXPECT_EQ(NodeClient::parseTxLookup(Json::parse(R"({"tx_response":{"code":"x"}})"), "AB"),
              std::nullopt);

    FakeNode node;
    // A page that is not JSON, sent with status 200, counts as "not found" too.
    node.on("GET", "/chain-api/cosmos/tx/v1beta1/txs/MALFORMED", FakeResponse::raw("<html>", 200));
    EXPECT_EQ(awaitTask(NodeClient(node.url(), true).getTxByHash("MALFORMED")), std::nullopt);
}
