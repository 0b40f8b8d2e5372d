#pragma once

#include "core/task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/network/http.h"

namespace lirma {

// What a node's status answer tells about it.
struct NodeStatus {
    std::string network;  // the node's chain id; "" when it does not say
    bool isSyncing = false;
    std::int64_t latencyMs = 0;  // from just before sending until the decoded answer arrived
    // sync_info.latest_block_height; nothing when absent or not a height.
    std::optional<std::int64_t> latestHeight;
};

// The signing state of an account.
struct AccountInfo {
    std::uint64_t accountNumber = 0;
    std::uint64_t sequence = 0;  // the next transaction is signed with this value
};

// A node's verdict on a transaction: its check at broadcast, or its result once included.
struct BroadcastResult {
    std::int64_t code = 0;  // 0 is success; anything else is the chain's error code
    std::string txhash;
    std::string rawLog;
    // The block that included it; 0 for a verdict of the node's check.
    std::int64_t height = 0;
    // Set by the wallet, never by a node: the transaction may be in a mempool or a block
    // (accepted by the check, or its answer lost), so its fate is learnt by its hash.
    bool pending = false;
};

// The REST, RPC and participant requests to one node.
//
// In proxy mode REST paths hang under nodeUrl + "/chain-api" and the status under
// nodeUrl + "/chain-rpc"; otherwise both hang directly under the node URL. URLs are joined as
// plain text and never normalised (a node URL ending in "/" gives doubled slashes).
//
// Error conventions differ per request and are part of each operation's contract below. Where
// an operation hands back raw node JSON, its reading into records belongs to the records' own
// parsers; "nothing" (an empty optional or list) then carries the meaning noted.
//
// Requests copy what they need before their first wait, so a client may be dropped or disposed
// while its requests are in flight; they still complete.
// The nine searches a wallet's history is made of; bank and collateral take two each.
enum class HistoryQuery {
    bankSent,
    bankReceived,
    vestingRewards,
    collateralDeposits,
    collateralWithdrawals,
    grants,
    unjails,
    votes,
    contracts,
};
inline constexpr std::size_t kHistoryQueryCount = 9;

class NodeClient {
public:
    // Every request is bounded by one of `deadlines` (a probe for the status and the participant
    // list, a broadcast for the broadcast, a read for the rest); its expiry is a transport failure.
    NodeClient(std::string nodeUrl, bool proxyMode, RequestDeadlines deadlines = {});

    const std::string& nodeUrl() const { return nodeUrl_; }
    const std::string& apiUrl() const { return apiUrl_; }
    const std::string& rpcUrl() const { return rpcUrl_; }
    bool proxyMode() const { return proxyMode_; }
    const RequestDeadlines& deadlines() const { return deadlines_; }

    // Marks the client as no longer the one to use. Requests already started complete; the
    // connections go when the last holder of the client lets go of it.
    void dispose() { disposed_ = true; }
    bool isDisposed() const { return disposed_; }

    // GET rpc + "/status". Every failure passes.
    QCoro::Task<NodeStatus> getNodeStatus() const;
    // GET node + "/v1/epochs/current/participants": the distinct hosts of the participants'
    // inference URLs, in order, at most kMaxParticipantHosts. Never fails (empty on any failure).
    QCoro::Task<std::vector<std::string>> fetchParticipantHosts() const;
    // GET the account path. Every failure passes (an unknown account is an HTTP error).
    QCoro::Task<AccountInfo> getAccountInfo(std::string address) const;
    // POST the signed transaction in synchronous mode. Every failure passes; a refusal by the
    // node's check is a result with a non-zero code, not a failure.
    QCoro::Task<BroadcastResult> broadcastTx(std::string txBase64) const;
    // The included transaction, or nothing when the node does not know it (yet), names another
    // transaction, or on any failure.
    QCoro::Task<std::optional<BroadcastResult>> getTxByHash(std::string hash) const;
    // The same look-up that tells "not known" from "no answer": nothing when the node answers
    // that it does not know the transaction (404 or the chain's NotFound), the failure as it
    // came otherwise (a transport failure, another HTTP error, an answer naming another one).
    QCoro::Task<std::optional<BroadcastResult>> findTx(std::string hash) const;

    // Raw answers.
    // Spendable balances; every failure passes.
    QCoro::Task<Json> getSpendableBalance(std::string address) const;
    // Total vesting; nothing when the node answers 404 (no vesting: amount 0); other failures pass.
    QCoro::Task<std::optional<Json>> getVesting(std::string address) const;

    // Transaction searches: the answers of the searches that succeeded, in query order (each a
    // search object with "txs" and "tx_responses"). A failed search contributes nothing; these
    // never fail. The double searches run their two queries one after the other.
    QCoro::Task<std::vector<Json>> getTxHistory(std::string address) const;  // sent, received
    QCoro::Task<std::vector<Json>> getVestingRewards(std::string address) const;
    QCoro::Task<std::vector<Json>> getCollateralTxHistory(std::string address) const;  // dep, wd
    QCoro::Task<std::vector<Json>> getGrantTxHistory(std::string address) const;
    QCoro::Task<std::vector<Json>> getUnjailTxHistory(std::string address) const;
    QCoro::Task<std::vector<Json>> getVoteTxHistory(std::string address) const;
    QCoro::Task<std::vector<Json>> getContractTxHistory(std::string address) const;

    // One page of one history search, newest first, starting `offset` entries in; the first page
    // (offset 0) asks exactly what the searches above ask. Every failure passes.
    static constexpr std::size_t kHistoryPageSize = 50;
    QCoro::Task<Json> getHistoryPage(HistoryQuery query, std::string address,
                                     std::size_t offset) const;

    // The newest 50 proposals with a status; nothing on any failure (an empty list).
    QCoro::Task<std::optional<Json>> getProposals(int status) const;
    // One proposal; nothing on any failure.
    QCoro::Task<std::optional<Json>> getProposal(std::string id) const;
    // Collateral; nothing when the node answers 404 (no collateral: amount 0); other failures pass.
    QCoro::Task<std::optional<Json>> getCollateral(std::string address) const;
    // Unbonding collateral; nothing on 404 (an empty list); other failures pass.
    QCoro::Task<std::optional<Json>> getUnbondingCollateral(std::string address) const;
    // A validator; nothing on 404, on 400 and on failures that are not HTTP errors (for example a
    // malformed answer); other HTTP errors pass. Whoever reads the answer must likewise turn a
    // malformed validator record into nothing.
    QCoro::Task<std::optional<Json>> getValidatorInfo(std::string valoperAddress) const;

    // At most this many participant hosts are taken from one answer.
    static constexpr std::size_t kMaxParticipantHosts = 200;

    // The readers behind the operations above, for answers obtained elsewhere. Texts a node
    // writes for people (logs, its network name) come out as `displayText` makes them.
    static NodeStatus parseNodeStatus(const Json& answer, std::int64_t latencyMs);
    static std::vector<std::string> parseParticipantHosts(const Json& answer);
    static AccountInfo parseAccountInfo(const Json& answer);
    static BroadcastResult parseBroadcastResult(const Json& answer);
    static std::optional<BroadcastResult> parseTxLookup(const Json& answer,
                                                        const std::string& requestedHash);

private:
    QCoro::Task<std::vector<Json>> searches(std::vector<std::string> heads,
                                            std::string address) const;

    std::string nodeUrl_;
    bool proxyMode_;
    std::string apiUrl_;
    std::string rpcUrl_;
    RequestDeadlines deadlines_;
    std::shared_ptr<HttpClient> http_;
    bool disposed_ = false;
};

}  // namespace lirma
