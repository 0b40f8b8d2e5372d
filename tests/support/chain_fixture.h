// A StateFixture whose node manager talks to the chain model (support/simulated_chain.h) through
// its one node on loopback: accounts, broadcasts, blocks and lookups are the chain's own, so a
// transaction is accepted, included or refused as the chain decides. A test sets the state it
// needs on `chain` and may still script single answers with `node.on`, which the node gives in
// place of the chain's for that path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/network/node_manager.h"
#include "state/providers/node_provider.h"
#include "support/simulated_chain.h"
#include "support/state_fixture.h"

namespace lirma::test {

class ChainFixture : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        manager = std::make_shared<NodeManager>(chain.hosts(), chain.port());
        manager->init({NodeModel(node.url(), "chain", true)});
    }

    // The container with the chain's manager.
    ProviderContainer& onChain(std::vector<Override> extra = {}) {
        extra.push_back(nodeManagerProvider.overrideWithValue(manager));
        return container(std::move(extra));
    }

    // A manager with no node at all: every reader sees no client.
    static std::shared_ptr<NodeManager> emptyManager() {
        return std::make_shared<NodeManager>(std::vector<std::string>{}, 1);
    }

    // The hash of the transaction the chain included last; empty before any.
    std::string lastIncludedHash() const {
        const auto& txs = chain.transactions();
        return txs.empty() ? std::string() : txs.back().hash;
    }

    SimulatedChain chain;
    FakeNode& node = chain.node(0);
    std::shared_ptr<NodeManager> manager;
};

}  // namespace lirma::test
