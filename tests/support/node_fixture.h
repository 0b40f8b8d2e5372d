// A StateFixture whose node manager talks to one scripted node on loopback (in proxy mode): every
// answer is the test's own (`node.on`, `node.setDefault`), for tests of how the readers take a
// node's answers, pages and failures. Transactions go to the chain model instead
// (support/chain_fixture.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/network/node_manager.h"
#include "state/providers/node_provider.h"
#include "support/fake_node.h"
#include "support/state_fixture.h"

namespace lirma::test {

class NodeFixture : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        manager = std::make_shared<NodeManager>(std::vector<std::string>{node.host()}, node.port());
        manager->init({NodeModel(node.url(), "fake", true)});
    }

    // The container with the scripted node's manager.
    ProviderContainer& onNode(std::vector<Override> extra = {}) {
        extra.push_back(nodeManagerProvider.overrideWithValue(manager));
        return container(std::move(extra));
    }

    // A manager with no node at all: every reader sees no client.
    static std::shared_ptr<NodeManager> emptyManager() {
        return std::make_shared<NodeManager>(std::vector<std::string>{}, 1);
    }

    FakeNode node;
    std::shared_ptr<NodeManager> manager;
};

}  // namespace lirma::test
