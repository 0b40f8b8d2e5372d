#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/json.h"

namespace lirma {

enum class TxType {
    send,
    receive,
    vote,
    unjail,
    grantPermissions,
    collateralDeposit,
    collateralWithdraw,
    vestingReward,
    contractDeposit,
    contractWithdraw,
};

// One result of a transaction search: the element of "txs" and the element of "tx_responses" at
// the same position (`tx` is an empty object when "txs" is shorter).
struct TxSearchItem {
    Json tx = Json::object();
    Json txResponse = Json::object();

    // txResponse["height"] as an integer; 0 when absent or unreadable.
    std::int64_t height() const;
    // The text of txResponse["txhash"]; "" when absent.
    std::string txhash() const;

    // Pairs a search answer's "tx_responses" with its "txs". An answer that is not an object, or
    // any element that is not an object, gives an empty list; surplus "txs" are ignored.
    static std::vector<TxSearchItem> fromSearchResponse(const Json& answer);
    static std::vector<TxSearchItem> fromSearchResponse(Json&& answer);

    // Joins the two searches of a double search: the first item of each txhash is kept, then
    // the list is ordered by height, highest first.
    static std::vector<TxSearchItem> mergeSearches(std::vector<TxSearchItem> first,
                                                   std::vector<TxSearchItem> second);
};

// One entry of a wallet's history, read from a search result. Every reader accepts any JSON and
// falls back to defaults; none of them throws.
struct TxHistoryItem {
    std::string txhash;
    std::string from;
    std::string to;
    Amount amount = 0;
    std::string denom = "nlirma";
    QDateTime timestamp;  // the block time; the moment of reading when the node gave none
    std::int64_t height = 0;
    bool success = true;
    std::string memo;
    TxType type = TxType::send;
    std::optional<std::int64_t> epochIndex;
    // One of the wallet's own transactions that no block has included yet.
    bool pending = false;

    // Vesting rewards are always received; other entries when `to` is the wallet.
    bool isReceive(const std::string& walletAddress) const;

    // Bank transfers (and a contract execution found by a bank search).
    static TxHistoryItem fromTxResponse(const Json& tx, const Json& txResponse);
    static TxHistoryItem fromVoteTx(const Json& tx, const Json& txResponse);
    static TxHistoryItem fromUnjailTx(const Json& tx, const Json& txResponse);
    static TxHistoryItem fromGrantTx(const Json& tx, const Json& txResponse);
    static TxHistoryItem fromCollateralTx(const Json& tx, const Json& txResponse);
    static TxHistoryItem fromVestingReward(const Json& tx, const Json& txResponse,
                                           const std::string& walletAddress);
    static TxHistoryItem fromContractTx(const Json& tx, const Json& txResponse);
};

// The seven searches' results of one address, read and merged into one history: the reading of
// the most specific search wins for a transaction found several times (contract, vesting,
// collateral, grant, unjail, vote, then bank), a bank transfer to the wallet itself is a
// receipt, and the list is ordered by height, highest first.
struct TxSearchResults {
    std::vector<TxSearchItem> bank;
    std::vector<TxSearchItem> vesting;
    std::vector<TxSearchItem> collateral;
    std::vector<TxSearchItem> grants;
    std::vector<TxSearchItem> unjails;
    std::vector<TxSearchItem> votes;
    std::vector<TxSearchItem> contracts;
};
std::vector<TxHistoryItem> buildTxHistory(const TxSearchResults& results,
                                          const std::string& walletAddress);

}  // namespace lirma
