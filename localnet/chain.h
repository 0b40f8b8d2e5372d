#pragma once

// The local chain: one chain state answering the REST and RPC requests a wallet sends.
//
// It answers status, participants, accounts, balances, vesting, broadcast, lookup by hash, the
// transaction searches, proposals, collateral, unbonding and validators, in proxy layout
// ("/chain-api", "/chain-rpc") and directly, with the chain's JSON shapes. It knows nothing of
// sockets: whoever serves it (the `lirma-localnet` program, the tests' fake nodes) passes each
// request to `handle` and writes the answer back.
//
// A broadcast passes the chain's checks only when its raw transaction decodes, carries exactly
// one signer and one signature, the signer's key belongs to the address that signs the messages,
// the sequence is the account's and the 64-byte low-S signature verifies over the sign document
// the chain rebuilds itself ("lirma-mainnet", the account number; 0 is left out), and its
// messages would succeed on the current state. Anything else is refused with the chain's code and
// log, and nothing changes. A transaction that passes uses its sequence at once and waits for the
// next block (`produceBlock`), where its messages run all or nothing: one that fails then leaves
// the transaction included with a non-zero code and the state unchanged. With `instantBlocks` on
// (the default, for tests) every accepted transaction is included at once in a block of its own.
//
// Every request is hostile input: a malformed one gets the chain's error answer, never an
// exception out of `handle`.

#include <cstdint>
#include <map>
#include <optional>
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

struct Proposal {
    std::uint64_t id = 0;
    std::string title;
    std::string summary;
    std::string proposer;
    std::string messageType = "/cosmos.gov.v1.MsgExecLegacyContent";
    int status = 2;  // the chain's numbers: 1 deposit, 2 voting, 3 passed, 4 rejected, 5 failed
    Tally tally;
    std::string votingStartTime = "2026-12-01T00:00:00Z";
    std::string votingEndTime = "2026-12-31T00:00:00Z";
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
    bool hasAccount(const std::string& address) const { return accounts_.count(address) > 0; }
    Account& account(const std::string& address) { return accounts_.at(address); }
    const std::map<std::string, Account>& accounts() const { return accounts_; }

    Proposal& addProposal(Proposal proposal);
    Proposal& proposal(std::uint64_t id) { return proposals_.at(id); }
    const std::map<std::uint64_t, Proposal>& proposals() const { return proposals_; }

    // Validators by operator address ("lirmavaloper1..."), with their jailed flag.
    void addValidator(const std::string& valoperAddress, bool jailed);
    bool isJailed(const std::string& valoperAddress) const {
        return validators_.at(valoperAddress);
    }
    const std::map<std::string, bool>& validators() const { return validators_; }

    const std::vector<Grant>& grants() const { return grants_; }
    const std::vector<IncludedTx>& transactions() const { return txs_; }
    const IncludedTx* findTx(const std::string& hash) const;
    std::int64_t height() const { return height_; }
    std::size_t pendingCount() const { return pending_.size(); }

    // Withdrawn collateral completes this many epochs after the current one.
    std::int64_t epoch = 120;
    std::int64_t unbondingEpochs = 1;

    // Off: accepted transactions wait for `produceBlock`.
    bool instantBlocks = true;
    // Ends the current block: includes every waiting transaction. Returns false when the block
    // was empty (the height still moves on).
    bool produceBlock();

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
        IncludedTx tx;
        std::vector<ChainMessage> messages;
    };
    struct Ledger {
        std::map<std::string, Account> accounts;
        std::map<std::uint64_t, Proposal> proposals;
        std::map<std::string, bool> validators;
        std::vector<Grant> grants;
        std::uint64_t nextAccountNumber = 1;
    };

    ChainAnswer route(std::size_t nodeIndex, const std::string& method, const std::string& target,
                      const std::string& body);
    ChainAnswer rest(const std::string& method, const std::string& path, const std::string& query,
                     const std::string& body);
    ChainAnswer broadcast(const std::string& body);
    ChainAnswer search(const std::string& query) const;
    Json statusAnswer(std::size_t nodeIndex) const;
    Json participantsAnswer() const;
    Json proposalJson(const Proposal& proposal) const;
    Json txResponseJson(const IncludedTx& tx, bool withTx) const;
    Ledger ledger() const;
    void adopt(Ledger ledger);
    // Runs the messages on `ledger`; throws the chain's error on the first that fails.
    Json execute(const std::vector<ChainMessage>& messages, Ledger& ledger) const;
    void includeInBlock(Pending pending);
    IncludedTx& include(IncludedTx tx);

    std::map<std::string, Account> accounts_;
    std::map<std::uint64_t, Proposal> proposals_;
    std::map<std::string, bool> validators_;
    std::vector<Grant> grants_;
    std::vector<IncludedTx> txs_;
    std::vector<Pending> pending_;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> skews_;
    std::vector<std::string> participantUrls_;
    std::uint64_t nextAccountNumber_ = 1;
    std::int64_t height_ = 1000;
};

}  // namespace lirma::localnet
