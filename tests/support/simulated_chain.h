#pragma once

// The local chain served by several fake nodes on loopback, for tests.
//
// Every node answers from the one chain state (see localnet/chain.h for what the chain checks and
// answers), in proxy mode ("/chain-api", "/chain-rpc") or directly. Stop a node with
// `node(i).refuse()`: the others keep serving the same chain. Accepted transactions are included
// at once, each in a block of its own, unless `instantBlocks` is turned off.
//
//     lirma::test::SimulatedChain chain(3);
//     chain.addAccount(alice, 5'000'000'000, 0);
//     NodeManager manager(chain.hosts(), chain.port());
//     ... run the wallet against it, then look at chain.account(alice), chain.transactions() ...
//
// Proposals keep the tally they were given (a chain tallies when voting ends); the votes cast
// are recorded on the proposal.

#include <functional>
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

    // Runs after each request a node has answered (node index, request).
    std::function<void(std::size_t, const RecordedRequest&)> afterRequest;

private:
    // A member, so the nodes stop serving before the chain state they read goes away.
    FakeNodeGroup nodes_;
};

}  // namespace lirma::test
