/*
 * Puts one chain model behind a group of fake HTTP nodes and writes made-up past transactions into
 * it. A request without a handler of its own goes through answer() to the chain's handle(),
 * together with the node's index, and afterRequest runs once the response is built. Faults are
 * handlers set for a method and path on every node; those made by setFault() ask the chain first,
 * while refuseBroadcasts() leaves it out. The history helpers each build their messages and hand
 * them to past(), which adds the hash, time and events and records the result.
 */
#include "support/simulated_chain.h"

#include <QDateTime>

#include <cstdio>

namespace lirma::test {

namespace {

Json attribute(const std::string& key, const std::string& value) {
    return {{"key", key}, {"value", value}, {"index", true}};
}

Json event(const std::string& type, Json attributes) {
    return {{"type", type}, {"attributes", std::move(attributes)}};
}

// An empty amount gives an empty list, as for a contract call without funds, while "0" still gives
// one coin entry with the amount "0".
Json coins(const std::string& amount) {
    Json list = Json::array();
    if (!amount.empty()) list.push_back({{"denom", "nlirma"}, {"amount", amount}});
    return list;
}

}  // namespace

SimulatedChain::SimulatedChain(int nodeCount) : nodes_(nodeCount) {
    std::vector<std::string> urls;
    for (const std::string& host : nodes_.hosts()) {
        urls.push_back("http://" + host + ":" + std::to_string(nodes_.port()));
    }
    setParticipantUrls(std::move(urls));
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // The index is captured by value so that the chain knows which node is asked. afterRequest
        // is read at each request, so a test may set it at any time after construction.
        nodes_[i].setDefault([this, i](const RecordedRequest& request) {
            FakeResponse response = answer(i, request);
            if (afterRequest) afterRequest(i, request);
            return response;
        });
    }
}

// nodes_ is declared after blockTimer_ and would be destroyed before it, so the timer is dropped
// by hand ahead of both.
SimulatedChain::~SimulatedChain() {
    // No block may run on a chain that is going away.
    blockTimer_.reset();
}

FakeResponse SimulatedChain::answer(std::size_t nodeIndex, const RecordedRequest& request) {
    const localnet::ChainAnswer answer =
        handle(nodeIndex, request.method, request.path, request.body);
    return FakeResponse::json(answer.body, answer.status);
}

SimAccount& SimulatedChain::accountOf(const std::string& address) {
    return hasAccount(address) ? account(address) : addAccount(address, 0);
}

void SimulatedChain::setFault(const std::string& method, const std::string& path, Fault fault) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        nodes_[i].on(method, path, [this, i, fault](const RecordedRequest& request) {
            // The chain handles the request before the fault sees anything, so a broadcast whose
            // answer is turned into an error may still have been accepted. Each node's handler
            // holds its own copy of `fault`; state that all nodes must have in common has to sit
            // behind a shared pointer.
            FakeResponse response = fault(answer(i, request));
            if (afterRequest) afterRequest(i, request);
            return response;
        });
    }
}

// Installs a handler that passes the chain's answer through unchanged instead of removing the old
// one, so afterRequest still runs for this path.
void SimulatedChain::clearFault(const std::string& method, const std::string& path) {
    setFault(method, path, [](FakeResponse chainAnswer) { return chainAnswer; });
}

void SimulatedChain::loseBroadcastAnswers(LostAnswer how, int count) {
    // One counter for both paths and all nodes, shared because the handlers are copies. With a
    // count of 2, the first two broadcasts lower it to 1 and then 0 and lose their answers,
    // wherever they arrive; the third finds 0 and gets the chain's answer.
    auto left = std::make_shared<int>(count);
    for (const char* path : {"/chain-api/cosmos/tx/v1beta1/txs", "/cosmos/tx/v1beta1/txs"}) {
        // The chain has judged the broadcast before the fault sees its answer.
        setFault("POST", path, [how, left](FakeResponse chainAnswer) {
            if (*left <= 0) return chainAnswer;
            --*left;
            return how == LostAnswer::drop ? FakeResponse::dropConnection()
                                           : FakeResponse::hangForever();
        });
    }
}

void SimulatedChain::refuseBroadcasts(std::int64_t code, const std::string& log) {
    for (const char* path : {"/chain-api/cosmos/tx/v1beta1/txs", "/cosmos/tx/v1beta1/txs"}) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            // Set on the node directly, because setFault() would let the chain judge the
            // transaction first. For the same reason afterRequest has to be called here as well.
            nodes_[i].on("POST", path, [this, i, code, log](const RecordedRequest& request) {
                // The refusal is told by `code` inside the JSON body. The hash is worked out from
                // the request itself, as the chain never sees this transaction.
                const FakeResponse refusal = FakeResponse::json({{"tx_response",
                                                                  {{"height", "0"},
                                                                   {"txhash", txHashOf(request)},
                                                                   {"codespace", "sdk"},
                                                                   {"code", code},
                                                                   {"raw_log", log}}}});
                if (afterRequest) afterRequest(i, request);
                return refusal;
            });
        }
    }
}

void SimulatedChain::startBlocks(std::chrono::milliseconds interval) {
    instantBlocks = false;
    // The timer is made and connected only once, so a second call just restarts it with the new
    // interval. Connecting again would produce two blocks at each tick.
    if (!blockTimer_) {
        blockTimer_ = std::make_unique<QTimer>();
        QObject::connect(blockTimer_.get(), &QTimer::timeout, [this] { produceBlock(); });
    }
    blockTimer_->start(interval);
}

// Also works when startBlocks() was never called: it then only switches the chain to blocks made
// by hand.
void SimulatedChain::stopBlocks() {
    instantBlocks = false;
    if (blockTimer_) blockTimer_->stop();
}

// Each message must carry its "@type" as a string. An empty message array is allowed and leaves
// just the events passed in.
const SimTx& SimulatedChain::past(const std::string& signer, Json messages, const std::string& memo,
                                  std::int64_t height, std::int64_t secondsAgo, Json events) {
    SimTx tx;
    char hash[65];
    // The buffer holds 64 hex digits and the closing zero. The counter keeps the hashes of one
    // chain's past transactions apart: the first is 56 zeros and "B0000001", the next ends in
    // "B0000002".
    std::snprintf(hash, sizeof hash, "%064llX",
                  static_cast<unsigned long long>(0xB0000000ULL + ++pastCount_));
    tx.hash = hash;
    tx.height = height;
    tx.signer = signer;
    // Counted back from the current time in UTC, in whole seconds: a `secondsAgo` of 60 gives the
    // time one minute before this call.
    tx.timestamp =
        QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODate).toStdString();
    Json shown = Json::array();
    // The "message" events come first, in message order, with `msg_index` "0", "1" and so on; the
    // caller's events follow them.
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string type = messages[i]["@type"];
        tx.messageTypes.push_back(type);
        shown.push_back(
            event("message", Json::array({attribute("action", type), attribute("sender", signer),
                                          attribute("msg_index", std::to_string(i))})));
    }
    for (Json& e : events) shown.push_back(std::move(e));
    tx.events = std::move(shown);
    // `messages` is moved into the body here, so the loop that reads the types has to come before.
    // The fee, signer list and signatures stay empty; the signer is kept in `tx.signer` and in the
    // "message" events.
    tx.tx = {{"body",
              {{"messages", std::move(messages)},
               {"memo", memo},
               {"timeout_height", "0"},
               {"extension_options", Json::array()},
               {"non_critical_extension_options", Json::array()}}},
             {"auth_info", {{"signer_infos", Json::array()}, {"fee", {{"amount", Json::array()}}}}},
             {"signatures", Json::array()}};
    return recordPast(std::move(tx));
}

const SimTx& SimulatedChain::pastSend(const std::string& from, const std::string& to,
                                      const std::string& amount, const std::string& memo,
                                      std::int64_t height, std::int64_t secondsAgo) {
    // The event writes amount and denomination as one string while the message keeps them apart:
    // "250" becomes "250nlirma" here and a coin with the amount "250" in the message.
    const std::string shown = amount + "nlirma";
    return past(from,
                Json::array({{{"@type", "/cosmos.bank.v1beta1.MsgSend"},
                              {"from_address", from},
                              {"to_address", to},
                              {"amount", coins(amount)}}}),
                memo, height, secondsAgo,
                Json::array({event(
                    "transfer", Json::array({attribute("recipient", to), attribute("sender", from),
                                             attribute("amount", shown)}))}));
}

// `option` goes into the message unchecked, which lets a test record a value the wallet does not
// know.
const SimTx& SimulatedChain::pastVote(const std::string& voter, const std::string& proposalId,
                                      const std::string& option, std::int64_t height,
                                      std::int64_t secondsAgo) {
    return past(voter,
                Json::array({{{"@type", "/cosmos.gov.v1.MsgVote"},
                              {"proposal_id", proposalId},
                              {"voter", voter},
                              {"option", option},
                              {"metadata", ""}}}),
                {}, height, secondsAgo);
}

// The message names only the validator address, so the account appears just as the signer and as
// the sender in the "message" event.
const SimTx& SimulatedChain::pastUnjail(const std::string& account,
                                        const std::string& valoperAddress, std::int64_t height,
                                        std::int64_t secondsAgo) {
    return past(account,
                Json::array({{{"@type", "/cosmos.slashing.v1beta1.MsgUnjail"},
                              {"validator_addr", valoperAddress}}}),
                {}, height, secondsAgo);
}

// The granter signs. The grantee stands in the message alone, since no event is added for it.
const SimTx& SimulatedChain::pastGrant(const std::string& granter, const std::string& grantee,
                                       std::int64_t height, std::int64_t secondsAgo) {
    return past(granter,
                Json::array({{{"@type", "/cosmos.authz.v1beta1.MsgGrant"},
                              {"granter", granter},
                              {"grantee", grantee}}}),
                {}, height, secondsAgo);
}

// Both directions have the same fields and differ only in "@type". The amount is a single coin
// object here, not a list as in a bank send.
const SimTx& SimulatedChain::pastCollateral(bool deposit, const std::string& participant,
                                            const std::string& amount, std::int64_t height,
                                            std::int64_t secondsAgo) {
    return past(participant,
                Json::array({{{"@type", deposit ? "/inference.collateral.MsgDepositCollateral"
                                                : "/inference.collateral.MsgWithdrawCollateral"},
                              {"participant", participant},
                              {"amount", {{"denom", "nlirma"}, {"amount", amount}}}}}),
                {}, height, secondsAgo);
}

const SimTx& SimulatedChain::pastVestingReward(const std::string& wallet, const std::string& amount,
                                               std::optional<std::int64_t> epoch,
                                               std::int64_t height, std::int64_t secondsAgo) {
    Json messages = Json::array();
    // Tests whether an epoch was given, not its value, so epoch 0 still makes a claim. The claim
    // sits inside a MsgExec, and past() lists only that outer type. Without an epoch there is no
    // message at all, and the "vest_reward" event is the one trace of the payment.
    if (epoch) {
        messages.push_back(
            {{"@type", "/cosmos.authz.v1beta1.MsgExec"},
             {"grantee", wallet},
             {"msgs", Json::array({{{"@type", "/inference.inference.MsgClaimRewards"},
                                    {"creator", wallet},
                                    {"epoch_index", std::to_string(*epoch)}}})}});
    }
    return past(
        wallet, std::move(messages), {}, height, secondsAgo,
        Json::array({event("vest_reward", Json::array({attribute("participant", wallet),
                                                       attribute("amount", amount + "nlirma")}))}));
}

const SimTx& SimulatedChain::pastContractCall(const std::string& sender,
                                              const std::string& contractAddress,
                                              const std::string& action, const std::string& funds,
                                              std::int64_t height, std::int64_t secondsAgo) {
    // The call is an object whose single key is the action, with an empty object as its arguments:
    // "swap" gives {"swap": {}}.
    Json msg = Json::object();
    msg[action] = Json::object();
    return past(sender,
                Json::array({{{"@type", "/cosmwasm.wasm.v1.MsgExecuteContract"},
                              {"sender", sender},
                              {"contract", contractAddress},
                              {"msg", msg},
                              {"funds", coins(funds)}}}),
                {}, height, secondsAgo);
}

}  // namespace lirma::test
