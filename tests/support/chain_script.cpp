/*
 * Plays a blockchain node for tests: one half builds history entries, the other answers HTTP
 * requests from the script's fields. Each builder returns a transaction paired with its response
 * and stores it nowhere; an entry is served only once it is in `searches` under some kind. After
 * `install`, a request the node passes to its default handler reaches `answer`, which picks a
 * reply by looking for known fragments in the path. Fields are read at request time, so a change
 * made between requests shows in the next reply. A broadcast also leaves its hash behind for later
 * lookups.
 */
#include "support/chain_script.h"

#include <QDateTime>
#include <atomic>
#include <cstdio>

namespace lirma::test {

namespace {

// Shared by all scripts in the process, so entries built by different scripts get different hashes
// too.
std::atomic<int> hashCounter{1};

std::string nextHash() {
    // Room for 64 hex digits and the terminator. A counter of 26 gives 62 zeros followed by 1A.
    char buffer[65];
    std::snprintf(buffer, sizeof buffer, "%064X", hashCounter++);
    return buffer;
}

// The time is fixed when the entry is built, not when it is served: 3600 for `secondsAgo` means
// one hour before this call. Starting from UTC makes the ISO text end in Z. Heights are sent as
// strings, while `code` is a number.
Json response(std::int64_t height, std::int64_t secondsAgo, Json events = Json::array()) {
    const QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    return Json{{"height", std::to_string(height)},
                {"txhash", nextHash()},
                {"code", 0},
                {"timestamp", when.toString(Qt::ISODate).toStdString()},
                {"events", std::move(events)}};
}

Json body(Json messages, const std::string& memo = {}) {
    return Json{{"body", {{"messages", std::move(messages)}, {"memo", memo}}}};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// The block height is a constant and does not follow the heights of scripted entries.
Json ChainScript::statusAnswer(bool catchingUp) {
    return Json{{"result",
                 {{"node_info", {{"network", "lirma-mainnet"}}},
                  {"sync_info", {{"catching_up", catchingUp}, {"latest_block_height", "1000"}}}}}};
}

// The same entry can stand for a sent or a received transfer: only the kind it is filed under in
// `searches` decides which query returns it.
SearchEntry ChainScript::bankSend(const std::string& from, const std::string& to,
                                  const std::string& amount, const std::string& memo,
                                  std::int64_t height, std::int64_t secondsAgo) {
    return {
        body(Json::array({{{"@type", "/cosmos.bank.v1beta1.MsgSend"},
                           {"from_address", from},
                           {"to_address", to},
                           {"amount", Json::array({{{"denom", "nlirma"}, {"amount", amount}}})}}}),
             memo),
        response(height, secondsAgo)};
}

SearchEntry ChainScript::vote(const std::string& voter, const std::string& proposalId,
                              const std::string& option, std::int64_t height,
                              std::int64_t secondsAgo) {
    return {body(Json::array({{{"@type", "/cosmos.gov.v1.MsgVote"},
                               {"voter", voter},
                               {"proposal_id", proposalId},
                               {"option", option}}})),
            response(height, secondsAgo)};
}

SearchEntry ChainScript::unjail(const std::string& validator, std::int64_t height,
                                std::int64_t secondsAgo) {
    return {body(Json::array({{{"@type", "/cosmos.slashing.v1beta1.MsgUnjail"},
                               {"validator_address", validator}}})),
            response(height, secondsAgo)};
}

SearchEntry ChainScript::grant(const std::string& granter, const std::string& grantee,
                               std::int64_t height, std::int64_t secondsAgo) {
    return {body(Json::array({{{"@type", "/cosmos.authz.v1beta1.MsgGrant"},
                               {"granter", granter},
                               {"grantee", grantee}}})),
            response(height, secondsAgo)};
}

// The amount is a single coin object here, not a list of coins as in `bankSend`. `deposit` sets
// only the message type, so the entry still has to be filed under the matching kind.
SearchEntry ChainScript::collateral(bool deposit, const std::string& participant,
                                    const std::string& amount, std::int64_t height,
                                    std::int64_t secondsAgo) {
    return {body(Json::array({{{"@type", deposit ? "/inference.collateral.MsgDepositCollateral"
                                                 : "/inference.collateral.MsgWithdrawCollateral"},
                               {"participant", participant},
                               {"amount", {{"denom", "nlirma"}, {"amount", amount}}}}})),
            response(height, secondsAgo)};
}

// The reward itself is carried by the event, not by a message. With an epoch, the transaction also
// holds a claim for it, wrapped in a MsgExec; without one, the message list stays empty.
SearchEntry ChainScript::vestingReward(const std::string& wallet, const std::string& amount,
                                       std::optional<std::int64_t> epoch, std::int64_t height,
                                       std::int64_t secondsAgo) {
    Json messages = Json::array();
    if (epoch) {
        messages.push_back(
            {{"@type", "/cosmos.authz.v1beta1.MsgExec"},
             {"grantee", wallet},
             {"msgs", Json::array({{{"@type", "/inference.inference.MsgClaimRewards"},
                                    {"creator", wallet},
                                    {"epoch_index", std::to_string(*epoch)}}})}});
    }
    // Event attributes are plain text, so amount and denomination are joined: 500 becomes
    // 500nlirma.
    Json events = Json::array(
        {{{"type", "vest_reward"},
          {"attributes", Json::array({{{"key", "participant"}, {"value", wallet}},
                                      {{"key", "amount"}, {"value", amount + "nlirma"}}})}}});
    return {body(std::move(messages)), response(height, secondsAgo, std::move(events))};
}

SearchEntry ChainScript::contract(const std::string& sender, const std::string& contractAddress,
                                  const std::string& action, const std::string& funds,
                                  std::int64_t height, std::int64_t secondsAgo) {
    // Starting from an array makes empty `funds` come out as an empty list rather than null.
    Json coins = Json::array();
    if (!funds.empty()) coins.push_back({{"denom", "nlirma"}, {"amount", funds}});
    // The action's name is the message's only key and has no arguments: an action named swap gives
    // {"swap":{}}.
    Json msg = Json::object();
    msg[action] = Json::object();
    return {body(Json::array({{{"@type", "/cosmwasm.wasm.v1.MsgExecuteContract"},
                               {"sender", sender},
                               {"contract", contractAddress},
                               {"msg", msg},
                               {"funds", coins}}})),
            response(height, secondsAgo)};
}

// The handler keeps a pointer to this script, so the script must stay alive and in place for as
// long as the node may call it.
void ChainScript::install(FakeNode& node) {
    node.setDefault([this](const RecordedRequest& request) { return answer(request); });
}

// The first matching branch wins, so the order of the tests matters. The path includes the query
// string, which the search branch depends on.
FakeResponse ChainScript::answer(const RecordedRequest& request) {
    const std::string& path = request.path;
    if (contains(path, "/status")) return FakeResponse::json(statusAnswer());
    if (contains(path, "/v1/epochs/current/participants")) {
        Json participants = Json::array();
        for (const std::string& host : participantHosts)
            participants.push_back({{"inference_url", "http://" + host + ":9000"}});
        return FakeResponse::json({{"active_participants", {{"participants", participants}}}});
    }

    // Takes what follows the last slash, so the address has to end the path. Without any slash,
    // `rfind` gives npos, adding one wraps to zero, and the whole path is taken.
    const std::string addressOf = path.substr(path.rfind('/') + 1);
    if (contains(path, "/cosmos/bank/v1beta1/spendable_balances/")) {
        // `balanceStatus` fails the spendable and the vesting request alike, for every address,
        // and the error skips `balanceDelayMs`.
        if (balanceStatus) return FakeResponse::error(*balanceStatus, "balance unavailable");
        Json balances = Json::array();
        // An address that was never scripted gets a successful answer with an empty list, not an
        // error.
        if (auto it = spendable.find(addressOf); it != spendable.end())
            balances.push_back({{"denom", "nlirma"}, {"amount", it->second}});
        return FakeResponse::json({{"balances", balances}})
            .after(std::chrono::milliseconds(balanceDelayMs));
    }
    if (contains(path, "/streamvesting/total_vesting/")) {
        if (balanceStatus) return FakeResponse::error(*balanceStatus, "balance unavailable");
        Json total = Json::array();
        if (auto it = vesting.find(addressOf); it != vesting.end())
            total.push_back({{"denom", "nlirma"}, {"amount", it->second}});
        // `balanceDelayMs` is not applied here, so with a delay set the vesting answer can arrive
        // ahead of the spendable one.
        return FakeResponse::json({{"total_amount", total}});
    }
    if (contains(path, "/cosmos/auth/v1beta1/accounts/")) {
        // Every address exists, with the same account number and sequence. The sequence does not
        // advance after a broadcast.
        return FakeResponse::json({{"account",
                                    {{"@type", "/cosmos.auth.v1beta1.BaseAccount"},
                                     {"address", addressOf},
                                     {"account_number", "7"},
                                     {"sequence", "3"}}}});
    }
    // This fragment is also found in search and lookup paths, so the method test is what keeps
    // those GET requests out.
    if (request.method == "POST" && contains(path, "/cosmos/tx/v1beta1/txs")) {
        // A chain names the transaction by its hash; the scripted answer follows it.
        if (broadcastResponse.contains("txhash")) broadcastResponse["txhash"] = txHashOf(request);
        return FakeResponse::json({{"tx_response", broadcastResponse}});
    }
    // The question mark separates a search from a lookup by hash, which has a slash in that place.
    if (contains(path, "/cosmos/tx/v1beta1/txs?")) {
        if (searchStatus) return FakeResponse::error(*searchStatus, "search failed");
        Search kind;
        // The markers consist of characters that percent-encoding leaves alone, so they are found
        // in an encoded query as well. A query with none of them counts as a search for sent
        // transfers.
        if (contains(path, "transfer.recipient"))
            kind = Search::received;
        else if (contains(path, "vest_reward.participant"))
            kind = Search::vesting;
        else if (contains(path, "MsgDepositCollateral"))
            kind = Search::collateralDeposit;
        else if (contains(path, "MsgWithdrawCollateral"))
            kind = Search::collateralWithdraw;
        else if (contains(path, "MsgGrant"))
            kind = Search::grant;
        else if (contains(path, "MsgUnjail"))
            kind = Search::unjail;
        else if (contains(path, "MsgVote"))
            kind = Search::vote;
        else if (contains(path, "MsgExecuteContract"))
            kind = Search::contract;
        else
            kind = Search::sent;
        // Pages of 50 from "pagination.offset", with the count of all matches, as a node pages.
        std::size_t offset = 0;
        // 18 is the length of "pagination.offset=". `stoul` stops at the first character that is
        // not a digit, so "pagination.offset=50&x=1" gives 50. Without the parameter the page
        // starts at zero.
        if (auto at = path.find("pagination.offset="); at != std::string::npos)
            offset = std::stoul(path.substr(at + 18));
        Json txs = Json::array(), responses = Json::array();
        std::size_t total = 0;
        if (auto it = searches.find(kind); it != searches.end()) {
            total = it->second.size();
            // With 120 entries, offset 100 returns entries 100 to 119, and offset 120 returns an
            // empty page; `total` is 120 both times. The two lists are filled together, so equal
            // positions belong to the same transaction.
            for (std::size_t i = offset; i < it->second.size() && i < offset + 50; ++i) {
                txs.push_back(it->second[i].tx);
                responses.push_back(it->second[i].txResponse);
            }
        }
        return FakeResponse::json(
                   {{"txs", txs}, {"tx_responses", responses}, {"total", std::to_string(total)}})
            .after(std::chrono::milliseconds(searchDelayMs));
    }
    if (contains(path, "/cosmos/tx/v1beta1/txs/")) {
        // The hash in the path is not compared: any lookup gets the current `broadcastResponse`,
        // which carries the hash of the latest broadcast if it has a `txhash` field.
        return FakeResponse::json({{"tx_response", broadcastResponse}});
    }
    return FakeResponse::error(404, "not found", 5);
}

}  // namespace lirma::test
