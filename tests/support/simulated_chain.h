#pragma once

// The local chain served by several fake nodes on loopback, for tests, screenshots and benchmarks.
//
// Every node answers from the one chain (see localnet/chain.h for what the chain checks and
// answers, its committed and check states, and its faults), in proxy mode ("/chain-api",
// "/chain-rpc") or directly. Queries answer from the last committed block. With `instantBlocks`
// (the default) a block follows each accepted broadcast at once; turn it off and make blocks by
// hand (`produceBlock`) or on a timer (`startBlocks`), as a real chain does. A broadcast sent to
// any node goes into the one mempool.
//
//     lirma::test::SimulatedChain chain(3);
//     chain.addAccount(alice, 5'000'000'000, 0);
//     NodeManager manager(chain.hosts(), chain.port());
//     ... run the wallet against it, then look at chain.account(alice), chain.transactions() ...
//
// Proposals keep the tally they were given; the votes cast are recorded on the proposal, and the
// first block after a proposal's voting end closes it by that tally (localnet/chain.h).
//
// History from before the test (`pastSend`, `pastVote`, ...) is included at the height and age
// the test gives, and found by the searches and the lookup like the chain's own transactions; it
// changes no balance, so a test sets the state it needs beside it.
//
// Faults are a thin layer over the chain: `setFault` hands the chain's answer to one path on
// every node to a function that may fail it, delay it or change it (a node that breaks, hangs or
// lies), and `clearFault` lets the chain answer again. Stop a node with `node(i).refuse()`: the
// others keep serving the same chain.
//
//     chain.setFault("GET", "/chain-api/cosmos/tx/v1beta1/txs",   // every search
//                    [](FakeResponse) { return FakeResponse::error(500); });
//     chain.setFault("GET", balancePath, [](FakeResponse a) { return a.after(2s); });
//
// A real chain's timing, for the wallet's pending transactions:
//
//     chain.startBlocks(5s);                        // a block every 5 s (instant blocks off)
//     chain.loseBroadcastAnswers(LostAnswer::drop); // the next broadcast is accepted, and its
//                                                   // connection closes without an answer
//     ... the wallet sends; chain.pendingHashes() names what waits ...
//     chain.holdTransaction(hash, 2);               // or chain.evictTransaction(hash)
//     chain.setNodeLag(1, 30);                      // node 1 answers from 30 blocks ago
//     chain.stopBlocks(); chain.produceBlock();     // one block, by hand

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localnet/chain.h"
#include "support/fake_node.h"

namespace lirma::test {

using SimUnbonding = localnet::Unbonding;
using SimAccount = localnet::Account;
using SimTally = localnet::Tally;
using SimProposal = localnet::Proposal;
using SimGrant = localnet::Grant;
using SimTx = localnet::IncludedTx;

class SimulatedChain : public localnet::Chain {
public:
    // `nodeCount` nodes on 127.0.0.1, 127.0.0.2, ... sharing one port; the participant list
    // names every one of them.
    explicit SimulatedChain(int nodeCount = 1);
    ~SimulatedChain();

    FakeNode& node(std::size_t i) { return nodes_[i]; }
    std::size_t nodeCount() const { return nodes_.size(); }
    std::vector<std::string> hosts() const { return nodes_.hosts(); }
    std::uint16_t port() const { return nodes_.port(); }

    // Runs after each request a node has answered from the chain, faults included (node index,
    // request); answers scripted with `node(i).on` pass it by.
    std::function<void(std::size_t, const RecordedRequest&)> afterRequest;

    // The account of `address`, made with no funds when the chain does not know it yet.
    SimAccount& accountOf(const std::string& address);

    // ----- faults ----------------------------------------------------------------------------
    using Fault = std::function<FakeResponse(FakeResponse chainAnswer)>;
    // Requests of `method` to `path` (the full path with query, or without it) on every node are
    // answered with what `fault` makes of the chain's answer.
    void setFault(const std::string& method, const std::string& path, Fault fault);
    void clearFault(const std::string& method, const std::string& path);

    // The next `count` broadcasts (on any node, either layout) are accepted or refused by the
    // chain as usual, and their answers never reach the client: the connection is closed
    // (`drop`) or left open with nothing sent (`hang`, until the client's deadline). Qt's
    // network layer sends a request once more when its connection closes before any answer:
    // with `drop`, a count of 1 lets that copy through (the mempool answers it with code 19), a
    // count of 2 loses both. It takes the place of any fault set on the broadcast paths.
    enum class LostAnswer { drop, hang };
    void loseBroadcastAnswers(LostAnswer how, int count = 1);

    // Every broadcast (on any node, either layout) is refused at the check with `code` and `log`
    // without reaching the chain, which keeps nothing of it: a node whose check refuses what the
    // wallet sent. `clearFault("POST", path)` on the broadcast paths lets the chain judge again.
    void refuseBroadcasts(std::int64_t code, const std::string& log);

    // Blocks on a timer of the test's event loop; turns `instantBlocks` off. `stopBlocks` stops
    // the timer and leaves `instantBlocks` off (blocks by hand from then on).
    void startBlocks(std::chrono::milliseconds interval);
    void stopBlocks();

    // ----- history from before the test --------------------------------------------------------
    // Amounts are nlirma; `secondsAgo` is the block time's distance from now.
    const SimTx& pastSend(const std::string& from, const std::string& to, const std::string& amount,
                          const std::string& memo = {}, std::int64_t height = 100,
                          std::int64_t secondsAgo = 60);
    // `option` as the node names it ("VOTE_OPTION_YES"), or anything else a node may say.
    const SimTx& pastVote(const std::string& voter, const std::string& proposalId,
                          const std::string& option, std::int64_t height = 100,
                          std::int64_t secondsAgo = 60);
    const SimTx& pastUnjail(const std::string& account, const std::string& valoperAddress,
                            std::int64_t height = 100, std::int64_t secondsAgo = 60);
    const SimTx& pastGrant(const std::string& granter, const std::string& grantee,
                           std::int64_t height = 100, std::int64_t secondsAgo = 60);
    const SimTx& pastCollateral(bool deposit, const std::string& participant,
                                const std::string& amount, std::int64_t height = 100,
                                std::int64_t secondsAgo = 60);
    // A reward claimed for `epoch`, or paid without a claim when there is none.
    const SimTx& pastVestingReward(const std::string& wallet, const std::string& amount,
                                   std::optional<std::int64_t> epoch, std::int64_t height = 100,
                                   std::int64_t secondsAgo = 60);
    // A call of a contract (another program's doing; the wallet only shows it).
    const SimTx& pastContractCall(const std::string& sender, const std::string& contractAddress,
                                  const std::string& action, const std::string& funds,
                                  std::int64_t height = 100, std::int64_t secondsAgo = 60);

private:
    FakeResponse answer(std::size_t nodeIndex, const RecordedRequest& request);
    // Includes one past transaction of `signer` whose messages carry `messages`; every message
    // gets the chain's "message" event, `events` come on top.
    const SimTx& past(const std::string& signer, Json messages, const std::string& memo,
                      std::int64_t height, std::int64_t secondsAgo, Json events = Json::array());

    std::uint64_t pastCount_ = 0;
    std::unique_ptr<QTimer> blockTimer_;
    // A member, so the nodes stop serving before the chain state they read goes away.
    FakeNodeGroup nodes_;
};

}  // namespace lirma::test
