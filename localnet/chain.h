#pragma once

// The local chain: one chain state answering the REST and RPC requests a wallet sends.
//
// It answers status, participants, accounts, balances, vesting, broadcast, lookup by hash, the
// transaction searches, proposals, collateral, unbonding and validators, in proxy layout
// ("/chain-api", "/chain-rpc") and directly, with the chain's JSON shapes. It knows nothing of
// sockets: whoever serves it (the `lirma-localnet` program, the tests' fake nodes) passes each
// request to `handle` and writes the answer back.
//
// It keeps a real chain's timing. Every query (accounts, balances, searches, lookup by hash,
// proposals, collateral, validators, grants, the status height) answers from the last COMMITTED
// block. A broadcast is judged against the CHECK state: the committed state with the mempool
// applied in order, so an account with a transaction waiting expects the next sequence there
// while its account query still shows the committed one.
//
// A broadcast passes the check only when its raw transaction decodes, carries exactly one signer
// and one signature, the signer's key belongs to the address that signs the messages, the
// sequence is the one the check state expects and the 64-byte low-S signature verifies over the
// sign document the chain rebuilds itself ("lirma-mainnet", the account number; 0 is left out),
// and the addresses and coins its messages name are well formed (their own validation). The
// check never runs the messages: a payment beyond the balance passes it and fails in the block,
// as on the network. Anything else is refused with
// the chain's code and log (a wrong sequence: code 32, "account sequence mismatch, expected N,
// got M: incorrect account sequence"), and nothing changes. Bytes the node has seen recently
// (waiting in the mempool, or included since the node started) are refused before any check
// with code 19 and an empty log, as the node's mempool cache answers; `forgetSeenTransactions`
// empties that cache, as a node restart does, and the same bytes then meet the sequence check.
//
// `produceBlock` delivers the mempool in order: each transaction is checked again against the
// state as delivered (a wrong sequence then is included with code 32 and changes nothing), its
// sequence is used, and its messages run all or nothing: one that fails leaves the transaction
// included with a non-zero code, its sequence used and nothing else changed. Then the block
// commits and queries show it; what is left in the mempool is checked again, and what no longer
// passes is dropped. With `instantBlocks` on (the default, for tests that do not care about
// timing) a block follows each accepted broadcast at once; the broadcast still answers with the
// check result.
//
// Faults for tests (a real network's timing, on the chain itself):
//
//     chain.instantBlocks = false;
//     chain.holdTransaction(hash, 3);      // left out of the next 3 blocks (with every later
//                                          // transaction of its signer, as a mempool orders them)
//     chain.evictTransaction(hash);        // gone from the mempool, never included
//     chain.setNodeLag(2, 30);             // node 2 answers everything from 30 blocks ago
//     chain.freezeNode(1);                 // node 1 stays at the current block while others move
//     chain.produceBlock();                // one block, by hand
//
// A lagging node answers from the state kept at that height (the last `kKeptStates` committed
// states are kept); further back than that, from the oldest state kept, still naming the height
// it lags at. A broadcast to any node, lagging or not, goes into the one mempool. Faults of the
// connection (an answer lost, a node that hangs) belong to whoever serves the chain: see
// tests/support/simulated_chain.h.
//
// Every request is hostile input: a malformed one gets the chain's error answer, never an
// exception out of `handle`.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/json.h"

namespace lirma::localnet {

struct Unbonding {
    Amount amount = 0;
    std::int64_t completionEpoch = 0;
};

struct Account {
    std::uint64_t accountNumber = 0;
    std::uint64_t sequence = 0;
    Amount balance = 0;                // spendable nlirma
    std::optional<Amount> vesting;     // no vesting record when empty
    std::optional<Amount> collateral;  // no collateral record when empty
    std::vector<Unbonding> unbonding;
};

struct Tally {
    std::string yes = "0", abstain = "0", no = "0", noWithVeto = "0";
};

// A time `days` from now (negative: before now), as the chain writes times (RFC 3339, UTC).
std::string chainTimeFromNow(std::int64_t days);

struct Proposal {
    std::uint64_t id = 0;
    std::string title;
    std::string summary;
    std::string proposer;
    std::string messageType = "/cosmos.gov.v1.MsgExecLegacyContent";
    int status = 2;  // the chain's numbers: 1 deposit, 2 voting, 3 passed, 4 rejected, 5 failed
    Tally tally;
    // By default in voting from yesterday for two weeks; the first block after the end closes it.
    std::string votingStartTime = chainTimeFromNow(-1);
    std::string votingEndTime = chainTimeFromNow(14);
    std::map<std::string, int> votes;  // voter -> option number (1 yes ... 4 no with veto)
};

struct Grant {
    std::string granter;
    std::string grantee;
    std::string msgTypeUrl;
    std::string expiration;  // RFC 3339
};

// One transaction the chain included.
struct IncludedTx {
    std::string hash;
    std::int64_t height = 0;
    std::int64_t code = 0;
    std::string codespace;
    std::string rawLog;
    std::string signer;
    std::vector<std::string> messageTypes;
    Json tx;      // the decoded transaction, as the node shows it
    Json events;  // as the node shows them
    std::string timestamp;
};

// One decoded message of a transaction: its JSON as a node shows it and the address that must
// sign it.
struct ChainMessage {
    std::string typeUrl;
    std::string signer;
    Json json;
};

// What `handle` answers: an HTTP status and a JSON body.
struct ChainAnswer {
    int status = 200;
    Json body;
};

class Chain {
public:
    static constexpr const char* kChainId = "lirma-mainnet";

    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // One request as it arrived: method, the path with its query byte for byte, the body.
    // `nodeIndex` names the node in its status answer.
    ChainAnswer handle(std::size_t nodeIndex, const std::string& method, const std::string& target,
                       const std::string& body);

    // ----- state ---------------------------------------------------------------------------
    Account& addAccount(const std::string& address, Amount balance,
                        std::optional<std::uint64_t> accountNumber = std::nullopt);
    // The committed state. Changed by hand it is the state of the last block (a test's setup).
    bool hasAccount(const std::string& address) const { return state_.accounts.count(address) > 0; }
    Account& account(const std::string& address) { return state_.accounts.at(address); }
    const std::map<std::string, Account>& accounts() const { return state_.accounts; }

    Proposal& addProposal(Proposal proposal);
    Proposal& proposal(std::uint64_t id) { return state_.proposals.at(id); }
    const std::map<std::uint64_t, Proposal>& proposals() const { return state_.proposals; }

    // Validators by operator address ("lirmavaloper1..."), with their jailed flag.
    void addValidator(const std::string& valoperAddress, bool jailed);
    bool isJailed(const std::string& valoperAddress) const {
        return state_.validators.at(valoperAddress);
    }
    const std::map<std::string, bool>& validators() const { return state_.validators; }

    const std::vector<Grant>& grants() const { return state_.grants; }
    // Every transaction in a committed block.
    const std::vector<IncludedTx>& transactions() const { return txs_; }
    const IncludedTx* findTx(const std::string& hash) const;
    // The height of the last committed block.
    std::int64_t height() const { return height_; }
    // The mempool: transactions accepted and not yet in a block, in order.
    std::size_t pendingCount() const { return pending_.size(); }
    std::vector<std::string> pendingHashes() const;

    // Withdrawn collateral completes this many epochs after the current one.
    std::int64_t epoch = 120;
    std::int64_t unbondingEpochs = 1;

    // Off: accepted transactions wait in the mempool for `produceBlock`.
    bool instantBlocks = true;
    // Makes one block: delivers the mempool in order (what is held waits) and commits. Returns
    // false when the block included nothing (the height still moves on).
    bool produceBlock();
    // Runs after every block has committed (by hand, on a timer, instant, a faucet payment's),
    // with its height: a test can time what follows the block.
    std::function<void(std::int64_t height)> afterBlock;

    // ----- faults --------------------------------------------------------------------------
    // Keeps the mempool transaction `hash` (upper or lower case hex) out of the next `blocks`
    // blocks, and every later one of its signer with it. False when it is not in the mempool.
    bool holdTransaction(const std::string& hash, int blocks);
    // Drops the mempool transaction `hash`: never included, and the node forgets it saw it
    // (the same bytes may be sent again). False when it is not in the mempool.
    bool evictTransaction(const std::string& hash);
    // The node's cache of transactions seen is gone, as after a restart.
    void forgetSeenTransactions();
    // Node `nodeIndex` answers every request (its status height too) from `blocks` blocks
    // before the last committed one; 0 ends the lag.
    void setNodeLag(std::size_t nodeIndex, std::int64_t blocks);
    // Node `nodeIndex` keeps answering from the current block while the chain moves on, until
    // `setNodeLag(nodeIndex, 0)`.
    void freezeNode(std::size_t nodeIndex);
    static constexpr std::size_t kKeptStates = 64;

    // Pays an epoch reward into the account's vesting, as the inference module's claim does; it
    // is found by the vesting-reward search.
    const IncludedTx& payVestingReward(const std::string& address, Amount amount,
                                       std::int64_t epochIndex);
    // Moves `amount` from `from` to `to` as an included bank transfer that the searches find
    // (what a faucet does); throws LirmaException when `from` cannot pay.
    const IncludedTx& transfer(const std::string& from, const std::string& to, Amount amount);

    // The inference URLs the participant list names.
    void setParticipantUrls(std::vector<std::string> urls) { participantUrls_ = std::move(urls); }

    // A node behind the chain answers account queries with an older view: the account number
    // and sequence it reports are shifted by these amounts (what the wallet then signs is
    // refused by the chain itself).
    void skewAccountAnswers(const std::string& address, std::int64_t accountNumberDelta,
                            std::int64_t sequenceDelta);

    // The whole state as JSON and back (the program keeps it in a file). `fromJson` throws
    // LirmaException naming what is wrong, and leaves the chain unchanged then.
    Json toJson() const;
    void fromJson(const Json& state);

protected:
    // Adds a transaction included before this state began, at its own height and time; it is
    // shown and found like any other but changes nothing. For histories a chain grown from
    // genesis cannot have made (a test's months of entries, a contract call).
    const IncludedTx& recordPast(IncludedTx tx);

private:
    struct Pending {
        IncludedTx tx;  // signer, messages' JSON and the check's events already set
        std::vector<ChainMessage> messages;
        std::uint64_t sequence = 0;
        int heldBlocks = 0;
    };
    struct Ledger {
        std::map<std::string, Account> accounts;
        std::map<std::uint64_t, Proposal> proposals;
        std::map<std::string, bool> validators;
        std::vector<Grant> grants;
        std::uint64_t nextAccountNumber = 1;
    };
    // What one node answers from: a committed state and its height.
    struct View {
        const Ledger* ledger;
        std::int64_t height;
        std::size_t txCount;  // the first this many of `txs_` were included by then
    };
    struct KeptState {
        std::int64_t height;
        std::size_t txCount;
        std::shared_ptr<const Ledger> ledger;
    };
    struct NodeLag {
        std::int64_t blocks = 0;
        std::optional<KeptState> frozen;
    };

    ChainAnswer route(std::size_t nodeIndex, const std::string& method, const std::string& target,
                      const std::string& body);
    ChainAnswer rest(const View& view, const std::string& method, const std::string& path,
                     const std::string& query, const std::string& body);
    ChainAnswer broadcast(const std::string& body);
    ChainAnswer search(const View& view, const std::string& query) const;
    Json statusAnswer(std::size_t nodeIndex, const View& view) const;
    Json participantsAnswer(const View& view) const;
    Json proposalJson(const Proposal& proposal) const;
    Json txResponseJson(const IncludedTx& tx, bool withTx) const;
    View view(std::size_t nodeIndex) const;
    // The committed state with the mempool applied in order.
    Ledger checkState() const;
    // Applies one mempool transaction to `ledger` as the check does: its sequence must be the
    // expected one, its addresses and coins well formed. Throws the chain's error otherwise.
    void applyCheck(const Pending& pending, Ledger& ledger) const;
    // Runs the messages on `ledger`; throws the chain's error on the first that fails, naming
    // its index. Returns the messages' events.
    Json execute(const std::vector<ChainMessage>& messages, Ledger& ledger) const;
    // Runs message number `index` on `ledger`, adding its events.
    void executeMessage(const ChainMessage& message, std::size_t index, Ledger& ledger,
                        Json& messageEvents) const;
    // Keeps the committed state of the block that ends, and opens the next one.
    void openBlock();
    // Delivers what the mempool lets into the open block; true when anything was included.
    bool deliverMempool();
    void deliver(Pending pending);
    // After a commit: drops what no longer passes the check.
    void recheckMempool();
    // The end of a block: every proposal whose voting period has ended is closed.
    void endVotingPeriods();
    void forget(const std::string& hash);
    IncludedTx& include(IncludedTx tx);
    Pending* findPending(const std::string& hash);

    Ledger state_;  // committed
    std::vector<IncludedTx> txs_;
    std::vector<Pending> pending_;
    std::deque<KeptState> kept_;
    std::map<std::size_t, NodeLag> lags_;
    // The node's cache of transactions seen (the mempool's and the included ones), oldest
    // first, bounded as a node bounds it.
    std::deque<std::string> seenOrder_;
    std::set<std::string> seen_;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> skews_;
    std::vector<std::string> participantUrls_;
    std::int64_t height_ = 1000;
};

}  // namespace lirma::localnet
