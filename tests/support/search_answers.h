// Transaction search answers shaped like a node's, for the history tests and benchmark: each
// result carries the body, auth info, events and logs a real node sends, so sizes are realistic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"

namespace lirma::test {

// What a search answer holds; each kind has its own message.
enum class SearchKind { sent, received, vesting, deposit, withdraw, grant, unjail, vote, contract };

// Builds the one message of result `i`. The index feeds the peer, amount, epoch or proposal id, so
// neighbouring results differ while the same arguments give the same message again: `sent` with
// `i` = 3 pays 1003 nlirma from `address` to "lirma1peer3".
inline Json searchMessage(SearchKind kind, const std::string& address, int i) {
    const std::string other = "lirma1peer" + std::to_string(i);
    switch (kind) {
        case SearchKind::sent:
        case SearchKind::received: {
            // Both directions share one shape; only the two addresses trade places.
            const bool sent = kind == SearchKind::sent;
            return {{"@type", "/cosmos.bank.v1beta1.MsgSend"},
                    {"from_address", sent ? address : other},
                    {"to_address", sent ? other : address},
                    {"amount",
                     Json::array({{{"denom", "nlirma"}, {"amount", std::to_string(1000 + i)}}})}};
        }
        case SearchKind::vesting:
            // The claim is wrapped in a MsgExec whose grantee is the peer. `address` appears only
            // as the inner `creator`, so a reader has to open `msgs` to find it. With `i` = 3 the
            // claimed epoch is 103.
            return {{"@type", "/cosmos.authz.v1beta1.MsgExec"},
                    {"grantee", other},
                    {"msgs", Json::array({{{"@type", "/inference.inference.MsgClaimRewards"},
                                           {"creator", address},
                                           {"epoch_index", std::to_string(100 + i)},
                                           {"seed", "12345"}}})}};
        case SearchKind::deposit:
        case SearchKind::withdraw:
            // `amount` is a single coin object here, where MsgSend carries a list of coins.
            return {{"@type", kind == SearchKind::deposit
                                  ? "/inference.collateral.MsgDepositCollateral"
                                  : "/inference.collateral.MsgWithdrawCollateral"},
                    {"participant", address},
                    {"amount", {{"denom", "nlirma"}, {"amount", std::to_string(5000 + i)}}}};
        case SearchKind::grant:
            // The authorization and its expiry are fixed, so grants differ only in their grantee.
            return {{"@type", "/cosmos.authz.v1beta1.MsgGrant"},
                    {"granter", address},
                    {"grantee", other},
                    {"grant",
                     {{"authorization",
                       {{"@type", "/cosmos.authz.v1beta1.GenericAuthorization"},
                        {"msg", "/inference.inference.MsgStartInference"}}},
                      {"expiration", "2027-01-01T00:00:00Z"}}}};
        case SearchKind::unjail:
            // `address` has no place in this message; within the result, the events are what name
            // it.
            return {{"@type", "/cosmos.slashing.v1beta1.MsgUnjail"},
                    {"validator_addr", "lirmavaloper1" + std::to_string(i)}};
        case SearchKind::vote:
            return {{"@type", "/cosmos.gov.v1.MsgVote"},
                    {"proposal_id", std::to_string(i)},
                    {"voter", address},
                    {"option", "VOTE_OPTION_YES"},
                    {"metadata", ""}};
        case SearchKind::contract:
            // The action is the single key of `msg`, and the index alternates it: 2 gives
            // {"deposit": {"amount": "72"}} and 3 gives {"withdraw": {"amount": "73"}}. No funds
            // are attached.
            return {
                {"@type", "/cosmwasm.wasm.v1.MsgExecuteContract"},
                {"sender", address},
                {"contract", "lirma1contract"},
                {"msg", {{i % 2 ? "withdraw" : "deposit", {{"amount", std::to_string(70 + i)}}}}},
                {"funds", Json::array()}};
    }
    // Reached only by a value outside the enumerators, since the cases above all return.
    return Json::object();
}

// Gives any kind the same five general events, each with the same three attributes. Their amount
// is the bare index, not the message's amount: with `i` = 3 a send of 1003 still shows "3nlirma"
// here.
inline Json searchEvents(SearchKind kind, const std::string& address, int i) {
    Json events = Json::array();
    for (const char* type : {"coin_spent", "coin_received", "transfer", "message", "tx"}) {
        events.push_back(
            {{"type", type},
             {"attributes",
              Json::array(
                  {{{"key", "spender"}, {"value", address}, {"index", true}},
                   {{"key", "amount"}, {"value", std::to_string(i) + "nlirma"}, {"index", true}},
                   {{"key", "msg_index"}, {"value", "0"}, {"index", true}}})}});
    }
    // The claim message holds no amount, so this sixth event is where a reader learns the reward:
    // with `i` = 3 it is "903nlirma" for `address`.
    if (kind == SearchKind::vesting) {
        events.push_back(
            {{"type", "vest_reward"},
             {"attributes",
              Json::array({{{"key", "participant"}, {"value", address}, {"index", true}},
                           {{"key", "amount"},
                            {"value", std::to_string(900 + i) + "nlirma"},
                            {"index", true}}})}});
    }
    return events;
}

// `count` results with heights from `topHeight` downwards, hashes unique per kind and position
// (prefix with `hashPrefix` to make two searches overlap on purpose).
inline Json searchAnswer(SearchKind kind, const std::string& address, int count,
                         std::int64_t topHeight, const std::string& hashPrefix) {
    // The two lists run in parallel: entry `i` of `txs` is also the `tx` inside entry `i` of
    // `tx_responses`. A `count` of zero leaves both empty.
    Json txs = Json::array();
    Json responses = Json::array();
    for (int i = 0; i < count; ++i) {
        Json tx = {{"@type", "/cosmos.tx.v1beta1.Tx"},
                   {"body",
                    {{"messages", Json::array({searchMessage(kind, address, i)})},
                     {"memo", ""},
                     {"timeout_height", "0"},
                     {"extension_options", Json::array()},
                     {"non_critical_extension_options", Json::array()}}},
                   {"auth_info",
                    {{"signer_infos",
                      Json::array({{{"public_key",
                                     {{"@type", "/cosmos.crypto.secp256k1.PubKey"},
                                      {"key", "A1nX8m0C1o5Vw0pB3m6Jc2Q9w7vJ3kq0dC4Zy8rK2nM5"}}},
                                    {"mode_info", {{"single", {{"mode", "SIGN_MODE_DIRECT"}}}}},
                                    {"sequence", std::to_string(i)}}})},
                     {"fee",
                      {{"amount", Json::array()},
                       {"gas_limit", "200000"},
                       {"payer", ""},
                       {"granter", ""}}}}},
                   {"signatures", Json::array({"c2lnbmF0dXJlLWJ5dGVzLXNpZ25hdHVyZS1ieXRlcy1zaWduYXR"
                                               "1cmUtYnl0ZXMtc2lnbmF0dXJlLWJ5dGVz"})}};
        // The hash comes from the prefix and the position alone, so "A" gives "A0", "A1" and so on
        // whatever the kind. Searches meant to stay apart need different prefixes.
        const std::string hash = hashPrefix + std::to_string(i);
        // Heights fall by one per result: `topHeight` 500 with `count` 3 gives 500, 499 and 498.
        // `topHeight` must be at least `count` for the heights to stay above zero. `data`, the gas
        // figures and the timestamp do not vary, so order can be told from the height but not from
        // the time.
        Json response = {
            {"height", std::to_string(topHeight - i)},
            {"txhash", hash},
            {"codespace", ""},
            {"code", 0},
            {"data",
             "12260A242F636F736D6F732E62616E6B2E763162657461312E4D736753656E64526573706F6E7365"},
            {"raw_log", ""},
            {"logs", Json::array()},
            {"info", ""},
            {"gas_wanted", "200000"},
            {"gas_used", "81234"},
            {"tx", tx},
            {"timestamp", "2024-05-01T10:00:00Z"},
            {"events", searchEvents(kind, address, i)}};
        // `response` has already taken its copy of `tx`, so only now may `tx` be moved; moving it
        // before that would leave the response without its transaction.
        txs.push_back(std::move(tx));
        responses.push_back(std::move(response));
    }
    // `total` equals the number of results in this answer, so it does not announce further pages.
    return {{"txs", txs},
            {"tx_responses", responses},
            {"pagination", nullptr},
            {"total", std::to_string(count)}};
}

// The kind a search request asks for, read from its query; nothing for other paths.
inline std::optional<SearchKind> searchKindOf(const std::string& path) {
    // Matching anywhere in the path lets a proxy prefix such as "/chain-api" stand in front. A
    // lookup of one transaction by hash has no "?query=" and gives nothing.
    if (path.find("/cosmos/tx/v1beta1/txs?query=") == std::string::npos) return std::nullopt;
    // The tests run in order and the first match wins, so a query naming both MsgSend and
    // transfer.recipient counts as `sent`. The words looked for hold only letters, dots and
    // underscores, which URL encoding leaves as they are.
    if (path.find("MsgSend") != std::string::npos) return SearchKind::sent;
    if (path.find("transfer.recipient") != std::string::npos) return SearchKind::received;
    if (path.find("vest_reward.participant") != std::string::npos) return SearchKind::vesting;
    if (path.find("MsgDepositCollateral") != std::string::npos) return SearchKind::deposit;
    if (path.find("MsgWithdrawCollateral") != std::string::npos) return SearchKind::withdraw;
    if (path.find("MsgGrant") != std::string::npos) return SearchKind::grant;
    if (path.find("MsgUnjail") != std::string::npos) return SearchKind::unjail;
    if (path.find("MsgVote") != std::string::npos) return SearchKind::vote;
    if (path.find("MsgExecuteContract") != std::string::npos) return SearchKind::contract;
    // A search for something else also ends here, so the caller cannot tell it from a path that is
    // no search.
    return std::nullopt;
}

}  // namespace lirma::test
