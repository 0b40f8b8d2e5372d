/*
 * Reads raw transaction search answers into wallet history entries. An answer is first split into
 * pairs of transaction and result, which may be joined from two searches; a reader for each kind
 * of transaction then fills an entry, taking hash, height, time and success from the result and
 * the parties and amount mostly from the messages. The final merge runs the readers from the most
 * specific search to the least and keeps the first reading of each hash, so the order of those
 * calls decides how a transaction is shown. Missing or odd JSON leads to defaults instead of
 * errors.
 */
#include "data/models/tx_history_model.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "data/models/json_read.h"

namespace lirma {

using jsonread::member;
using jsonread::parseAmount;
using jsonread::parseInt64;
using jsonread::text;
using jsonread::textForm;

namespace {

// Static, because messagesOf returns a reference that its callers loop over after it has returned;
// a local array would be gone by then.
const Json& emptyArray() {
    static const Json value = Json::array();
    return value;
}

const Json& emptyObject() {
    static const Json value = Json::object();
    return value;
}

// tx["body"]["messages"], or an empty list.
const Json& messagesOf(const Json& tx) {
    const Json* body = member(tx, "body");
    const Json* messages = body ? member(*body, "messages") : nullptr;
    return messages && messages->is_array() ? *messages : emptyArray();
}

// The pointer leads into `tx` and is valid only as long as `tx` is; null means there is no message
// to read.
const Json* firstMessage(const Json& tx) {
    const Json& messages = messagesOf(tx);
    return messages.empty() ? nullptr : &messages.front();
}

// Matches part of the type, so the package and version before the name do not matter:
// "/cosmos.bank.v1beta1.MsgSend" contains "MsgSend". A short needle also matches longer names, as
// "MsgExec" does in "MsgExecuteContract".
bool typeContains(const Json& message, std::string_view needle) {
    return text(message, "@type").find(needle) != std::string::npos;
}

Amount amountOrZero(const std::string& digits) { return parseAmount(digits).value_or(0); }

// The fields every reader takes from the search result itself.
TxHistoryItem common(const Json& txResponse, TxType type) {
    TxHistoryItem item;
    item.type = type;
    item.txhash = text(txResponse, "txhash");
    const Json* code = member(txResponse, "code");
    // A missing or null code counts as success, as does the number 0. Any other value, even the
    // string "0", marks the entry as failed.
    item.success = !code || code->is_null() ||
                   (code->is_number_integer() && code->get<std::int64_t>() == 0) ||
                   (code->is_number_unsigned() && code->get<std::uint64_t>() == 0);
    item.height = parseInt64(text(txResponse, "height")).value_or(0);
    const auto stamp = jsonread::parseDateTime(text(txResponse, "timestamp"));
    item.timestamp = stamp ? *stamp : QDateTime::currentDateTime();
    return item;
}

}  // namespace

std::int64_t TxSearchItem::height() const {
    return parseInt64(text(txResponse, "height")).value_or(0);
}

std::string TxSearchItem::txhash() const { return text(txResponse, "txhash"); }

std::vector<TxSearchItem> TxSearchItem::fromSearchResponse(const Json& answer) {
    // Copies the answer so that the overload below can take it apart. The temporary is what
    // selects that overload; passing `answer` itself would call this function again without end.
    return fromSearchResponse(Json(answer));
}

std::vector<TxSearchItem> TxSearchItem::fromSearchResponse(Json&& answer) {
    if (!answer.is_object()) return {};
    // Moving elements out keeps a 50-result answer from being copied.
    std::vector<TxSearchItem> items;
    auto responsesIt = answer.find("tx_responses");
    if (responsesIt == answer.end() || !responsesIt->is_array()) return items;
    auto txsIt = answer.find("txs");
    const bool haveTxs = txsIt != answer.end() && txsIt->is_array();
    auto& responses = *responsesIt;
    // Every element is checked before the first one is moved, so a malformed answer gives an empty
    // list and is left whole. Elements of "txs" beyond the number of responses are not looked at.
    for (std::size_t i = 0; i < responses.size(); ++i) {
        if (!responses[i].is_object()) return {};
        if (haveTxs && i < txsIt->size() && !(*txsIt)[i].is_object()) return {};
    }
    items.reserve(responses.size());
    for (std::size_t i = 0; i < responses.size(); ++i) {
        TxSearchItem item;
        // With three responses and two txs, the third item keeps the empty object that `tx` starts
        // with.
        if (haveTxs && i < txsIt->size()) item.tx = std::move((*txsIt)[i]);
        item.txResponse = std::move(responses[i]);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<TxSearchItem> TxSearchItem::mergeSearches(std::vector<TxSearchItem> first,
                                                      std::vector<TxSearchItem> second) {
    std::vector<TxSearchItem> merged;
    merged.reserve(first.size() + second.size());
    std::unordered_set<std::string> seen;
    for (auto* list : {&first, &second}) {
        for (auto& item : *list) {
            // The hash is read before the item is moved from. Since `first` is walked first, its
            // copy wins over one in `second`; items without a hash share the key "" and only the
            // first of them stays.
            if (seen.insert(item.txhash()).second) merged.push_back(std::move(item));
        }
    }
    // Sorts pairs of height and position instead of the items, so each height is parsed once and
    // no JSON moves during the sort. Heights 5, 9, 5 give (5,0), (9,1), (5,2) and come out as
    // positions 1, 0, 2: equal heights keep their merged order.
    std::vector<std::pair<std::int64_t, std::size_t>> order;
    order.reserve(merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) order.emplace_back(merged[i].height(), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TxSearchItem> sorted;
    sorted.reserve(merged.size());
    for (const auto& [h, i] : order) sorted.push_back(std::move(merged[i]));
    return sorted;
}

bool TxHistoryItem::isReceive(const std::string& walletAddress) const {
    // The recipient alone decides for other types, so a transfer from the wallet to itself is a
    // receipt.
    return type == TxType::vestingReward || to == walletAddress;
}

TxHistoryItem TxHistoryItem::fromTxResponse(const Json& tx, const Json& txResponse) {
    // Must come before the bank reading: a contract execution has no "MsgSend" to find and would
    // otherwise show as a send without parties or amount.
    if (const Json* first = firstMessage(tx); first && typeContains(*first, "MsgExecuteContract")) {
        return fromContractTx(tx, txResponse);
    }
    TxHistoryItem item = common(txResponse, TxType::send);
    const Json* body = member(tx, "body");
    item.memo = body ? text(*body, "memo") : "";
    for (const Json& message : messagesOf(tx)) {
        // Skips messages of other types until the first MsgSend, then stops after it; of its coins
        // the first is taken. When there is no MsgSend, the entry stays a send with empty
        // addresses and amount 0.
        if (!typeContains(message, "MsgSend")) continue;
        item.from = text(message, "from_address");
        item.to = text(message, "to_address");
        const Json* coins = member(message, "amount");
        if (coins && coins->is_array() && !coins->empty() && coins->front().is_object()) {
            const Json& coin = coins->front();
            item.amount = amountOrZero(text(coin, "amount"));
            item.denom = text(coin, "denom", "nlirma");
        }
        break;
    }
    return item;
}

TxHistoryItem TxHistoryItem::fromVoteTx(const Json& tx, const Json& txResponse) {
    TxHistoryItem item = common(txResponse, TxType::vote);
    const Json* message = firstMessage(tx);
    // Stands in for a missing message so that the reads below need no null test; `to` is then just
    // "Proposal #", where proposal 42 gives "Proposal #42".
    const Json& m = message ? *message : emptyObject();
    item.from = text(m, "voter");
    item.to = "Proposal #" + text(m, "proposal_id");
    item.memo = text(m, "option");
    return item;
}

TxHistoryItem TxHistoryItem::fromUnjailTx(const Json& tx, const Json& txResponse) {
    TxHistoryItem item = common(txResponse, TxType::unjail);
    if (const Json* message = firstMessage(tx)) {
        // The chain's own JSON names the member "validator_addr".
        const Json* address = member(*message, "validator_address");
        // A member that is present but null also falls through to the second name. The validator
        // goes into `from` and `to` stays empty, which the CSV's counterparty relies on.
        if (!address || address->is_null()) address = member(*message, "validator_addr");
        if (address) item.from = textForm(*address);
    }
    return item;
}

TxHistoryItem TxHistoryItem::fromGrantTx(const Json& tx, const Json& txResponse) {
    TxHistoryItem item = common(txResponse, TxType::grantPermissions);
    if (const Json* message = firstMessage(tx)) {
        item.from = text(*message, "granter");
        item.to = text(*message, "grantee");
    }
    return item;
}

TxHistoryItem TxHistoryItem::fromCollateralTx(const Json& tx, const Json& txResponse) {
    TxHistoryItem item = common(txResponse, TxType::collateralDeposit);
    for (const Json& message : messagesOf(tx)) {
        TxType kind;
        if (typeContains(message, "MsgDepositCollateral")) {
            kind = TxType::collateralDeposit;
        } else if (typeContains(message, "MsgWithdrawCollateral")) {
            kind = TxType::collateralWithdraw;
        } else {
            continue;
        }
        item.type = kind;
        // Both sides are the participant, so isReceive is true for that wallet even on a deposit.
        // Whether coins went in or out has to be judged by the type.
        item.from = item.to = text(message, "participant");
        // Here "amount" is a single coin object, unlike the array of coins in a bank send.
        const Json* coin = member(message, "amount");
        if (coin && coin->is_object()) item.amount = amountOrZero(text(*coin, "amount"));
        break;
    }
    return item;
}

TxHistoryItem TxHistoryItem::fromVestingReward(const Json& tx, const Json& txResponse,
                                               const std::string& walletAddress) {
    TxHistoryItem item = common(txResponse, TxType::vestingReward);
    // Sets just the epoch, and only for a claim the wallet itself created, since one transaction
    // may carry claims of several accounts. If several match, the last one read wins.
    auto readClaim = [&](const Json& claim) {
        if (typeContains(claim, "MsgClaimRewards") && text(claim, "creator") == walletAddress) {
            item.epochIndex = parseInt64(text(claim, "epoch_index"));
        }
    };
    for (const Json& message : messagesOf(tx)) {
        // Claims may be wrapped in an execution on behalf of others, whose own messages sit in
        // "msgs"; one level is unwrapped. Without such a list the message is passed over.
        if (typeContains(message, "MsgExec")) {
            const Json* inner = member(message, "msgs");
            if (!inner || !inner->is_array()) continue;
            for (const Json& claim : *inner) readClaim(claim);
        } else {
            readClaim(message);
        }
    }

    // The claim messages are not used for the amount; it comes from the "vest_reward" events whose
    // participant is the wallet. Without such an event it stays 0.
    Amount best = 0;
    const Json* events = member(txResponse, "events");
    if (events && events->is_array()) {
        for (const Json& event : *events) {
            if (text(event, "type") != "vest_reward") continue;
            const Json* attributes = member(event, "attributes");
            if (!attributes || !attributes->is_array()) continue;
            std::map<std::string, std::string> values;
            for (const Json& attribute : *attributes) {
                if (!attribute.is_object()) continue;
                values[text(attribute, "key")] = text(attribute, "value");
            }
            auto participant = values.find("participant");
            if (participant == values.end() || participant->second != walletAddress) continue;
            auto raw = values.find("amount");
            std::string digits;
            for (char c : raw == values.end() ? std::string("0") : raw->second) {
                // Drops a denomination written behind the number: "1500nlirma" becomes "1500".
                // With no digits left the amount counts as 0.
                if (c >= '0' && c <= '9') digits.push_back(c);
            }
            // Takes the largest matching event, not the sum: 100 and 250 give 250.
            best = std::max(best, amountOrZero(digits));
        }
    }
    item.amount = best;
    item.from = "Epoch Reward";
    item.to = walletAddress;
    return item;
}

TxHistoryItem TxHistoryItem::fromContractTx(const Json& tx, const Json& txResponse) {
    TxHistoryItem item = common(txResponse, TxType::contractDeposit);
    std::string action;
    if (const Json* message = firstMessage(tx)) {
        item.from = text(*message, "sender");
        item.to = text(*message, "contract");
        const Json* funds = member(*message, "funds");
        if (funds && funds->is_array() && !funds->empty()) {
            item.amount = amountOrZero(text(funds->front(), "amount"));
        }
        const Json* msg = member(*message, "msg");
        if (msg && msg->is_object() && !msg->empty()) {
            // The name of the first member is the action: {"withdraw":{"amount":"700"}} gives
            // "withdraw" and, when the funds came to 0, an amount of 700. The emptiness test above
            // matters, as begin() of an empty object has no key to read.
            action = msg->begin().key();
            const Json& inner = msg->begin().value();
            if (item.amount == 0 && inner.is_object() && inner.contains("amount")) {
                item.amount = amountOrZero(textForm(inner["amount"]));
            }
        }
    }
    // The memo holds the action's name, not the memo of the transaction. Any action other than
    // "withdraw", including none at all, reads as a deposit.
    item.memo = action;
    item.type = action == "withdraw" ? TxType::contractWithdraw : TxType::contractDeposit;
    return item;
}

std::vector<TxHistoryItem> buildTxHistory(const TxSearchResults& results,
                                          const std::string& walletAddress) {
    std::vector<TxHistoryItem> items;
    items.reserve(results.bank.size() + results.vesting.size() + results.collateral.size() +
                  results.grants.size() + results.unjails.size() + results.votes.size() +
                  results.contracts.size());
    std::unordered_set<std::string> seen;
    seen.reserve(items.capacity());
    // Cheap hash check first, so a transaction already read by a more specific search is not
    // read again.
    auto add = [&](const std::vector<TxSearchItem>& list, auto read) {
        for (const auto& result : list) {
            // The hash is marked as seen before reading, so whichever list is added first claims
            // the transaction for its reader.
            if (!seen.insert(text(result.txResponse, "txhash")).second) continue;
            items.push_back(read(result));
        }
    };
    // The order of these calls is the priority. Moving bank to the front would turn a vesting
    // payout that both searches found into an ordinary transfer.
    add(results.contracts,
        [](const TxSearchItem& r) { return TxHistoryItem::fromContractTx(r.tx, r.txResponse); });
    add(results.vesting, [&](const TxSearchItem& r) {
        return TxHistoryItem::fromVestingReward(r.tx, r.txResponse, walletAddress);
    });
    add(results.collateral,
        [](const TxSearchItem& r) { return TxHistoryItem::fromCollateralTx(r.tx, r.txResponse); });
    add(results.grants,
        [](const TxSearchItem& r) { return TxHistoryItem::fromGrantTx(r.tx, r.txResponse); });
    add(results.unjails,
        [](const TxSearchItem& r) { return TxHistoryItem::fromUnjailTx(r.tx, r.txResponse); });
    add(results.votes,
        [](const TxSearchItem& r) { return TxHistoryItem::fromVoteTx(r.tx, r.txResponse); });
    add(results.bank, [&](const TxSearchItem& r) {
        TxHistoryItem item = TxHistoryItem::fromTxResponse(r.tx, r.txResponse);
        // The type is tested as well because fromTxResponse may have returned a contract entry,
        // which must keep its type.
        if (item.type == TxType::send && item.to == walletAddress) item.type = TxType::receive;
        return item;
    });
    // Stable, so entries of one height stay in the order of the calls above.
    std::stable_sort(
        items.begin(), items.end(),
        [](const TxHistoryItem& a, const TxHistoryItem& b) { return a.height > b.height; });
    return items;
}

}  // namespace lirma
