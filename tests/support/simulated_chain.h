#pragma once

// A small chain for tests: one chain state served by several fake nodes on loopback.
//
// Every node answers the requests the wallet sends (status, participants, accounts, balances,
// vesting, broadcast, lookup, the transaction searches, proposals, collateral, unbonding,
// validators) from the one shared state, in proxy mode ("/chain-api", "/chain-rpc") or directly.
// Stop a node with `node(i).refuse()`: the others keep serving the same chain.
//
// A broadcast passes the chain's checks only when its raw transaction decodes, carries exactly
// one signer and one signature, the signer's key belongs to the address that signs the messages,
// the sequence is the account's and the 64-byte signature verifies over the sign document the
// chain rebuilds itself ("lirma-mainnet", the account number). Anything else is refused with the
// chain's code and log, and nothing changes. A transaction that passes is included at once in
// a block of its own: it gets a height and its hash (upper-case hex SHA-256 of the raw bytes),
// the account's sequence goes up, and its messages run all or nothing; a message that fails
// leaves the transaction included with a non-zero code and the state unchanged.
//
//     lirma::test::SimulatedChain chain(3);
//     chain.addAccount(alice, 5'000'000'000, 0);
//     NodeManager manager(chain.hosts(), chain.port());
//     ... run the wallet against it, then look at chain.account(alice), chain.transactions() ...
//
// Proposals keep the tally they were given (a chain tallies when voting ends); the votes cast
// are recorded on the proposal.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/constants.h"
#include "core/json.h"
#include "support/fake_node.h"

namespace lirma::test {

struct SimUnbonding {
    Amount amount = 0;
    std::int64_t completionEpoch = 0;
};

struct SimAccount {
    std::uint64_t accountNumber = 0;
    std::uint64_t sequence = 0;
    Amount balance = 0;                // spendable nlirma
    std::optional<Amount> vesting;     // no vesting record when empty
    std::optional<Amount> collateral;  // no collateral record when empty
    std::vector<SimUnbonding> unbonding;
};

struct SimTally {
    std::string yes = "0", abstain = "0", no = "0", noWithVeto = "0";
};

struct SimProposal {
    std::uint64_t id = 0;
    std::string title;
    std::string summary;
    std::string proposer;
    std::string messageType = "/cosmos.gov.v1.MsgExecLegacyContent";
    int status = 2;  // the chain's numbers: 1 deposit, 2 voting, 3 passed, 4 rejected, 5 failed
    SimTally tally;
    std::string votingStartTime = "2026-12-01T00:00:00Z";
    std::string votingEndTime = "2026-12-31T00:00:00Z";
    std::map<std::string, int> votes;  // voter -> option number (1 yes ... 4 no with veto)
};

struct SimGrant {
    std::string granter;
    std::string grantee;
    std::string msgTypeUrl;
    std::string expiration;  // RFC 3339
};

// One transaction the chain included.
struct SimTx {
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

class SimulatedChain {
public:
    // `nodeCount` nodes on 127.0.0.1, 127.0.0.2, ... sharing one port.
    explicit SimulatedChain(int nodeCount = 1);
    ~SimulatedChain();
    SimulatedChain(const SimulatedChain&) = delete;
    SimulatedChain& operator=(const SimulatedChain&) = delete;

    FakeNode& node(std::size_t i) { return nodes_[i]; }
    std::size_t nodeCount() const { return nodes_.size(); }
    std::vector<std::string> hosts() const { return nodes_.hosts(); }
    std::uint16_t port() const { return nodes_.port(); }

    // ----- state ---------------------------------------------------------------------------
    SimAccount& addAccount(const std::string& address, Amount balance,
                           std::optional<std::uint64_t> accountNumber = std::nullopt);
    bool hasAccount(const std::string& address) const { return accounts_.count(address) > 0; }
    SimAccount& account(const std::string& address) { return accounts_.at(address); }
    const std::map<std::string, SimAccount>& accounts() const { return accounts_; }

    SimProposal& addProposal(SimProposal proposal);
    SimProposal& proposal(std::uint64_t id) { return proposals_.at(id); }

    // Validators by operator address ("lirmavaloper1...").
    void addValidator(const std::string& valoperAddress, bool jailed);
    bool isJailed(const std::string& valoperAddress) const {
        return validators_.at(valoperAddress);
    }

    const std::vector<SimGrant>& grants() const { return grants_; }
    const std::vector<SimTx>& transactions() const { return txs_; }
    const SimTx* findTx(const std::string& hash) const;
    std::int64_t height() const { return height_; }

    // Withdrawn collateral completes this many epochs after the current one.
    std::int64_t epoch = 120;
    std::int64_t unbondingEpochs = 1;

    // Pays an epoch reward into the account's vesting, as the inference module's claim does; it
    // is found by the vesting-reward search.
    const SimTx& payVestingReward(const std::string& address, Amount amount,
                                  std::int64_t epochIndex);

    // The inference URLs the participant list names; by default every node of this chain.
    void setParticipantUrls(std::vector<std::string> urls) { participantUrls_ = std::move(urls); }

    // A node behind the chain answers account queries with an older view: the account number
    // and sequence it reports are shifted by these amounts (what the wallet then signs is
    // refused by the chain itself).
    void skewAccountAnswers(const std::string& address, std::int64_t accountNumberDelta,
                            std::int64_t sequenceDelta);

    // Runs after each request a node has answered (node index, request).
    std::function<void(std::size_t, const RecordedRequest&)> afterRequest;

private:
    FakeResponse handle(std::size_t nodeIndex, const RecordedRequest& request);
    FakeResponse rest(const std::string& path, const std::string& query,
                      const RecordedRequest& request);
    FakeResponse broadcast(const RecordedRequest& request);
    FakeResponse search(const std::string& query);
    Json statusAnswer(std::size_t nodeIndex) const;
    Json participantsAnswer() const;
    Json proposalJson(const SimProposal& proposal) const;
    Json txResponseJson(const SimTx& tx, bool withTx) const;
    SimTx& include(SimTx tx);

    std::map<std::string, SimAccount> accounts_;
    std::map<std::uint64_t, SimProposal> proposals_;
    std::map<std::string, bool> validators_;
    std::vector<SimGrant> grants_;
    std::vector<SimTx> txs_;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> skews_;
    std::optional<std::vector<std::string>> participantUrls_;
    std::uint64_t nextAccountNumber_ = 1;
    std::int64_t height_ = 1000;
    // Last: the nodes stop serving before the state they read goes away.
    FakeNodeGroup nodes_;
};

}  // namespace lirma::test
