// A StateFixture whose node manager talks to one fake node on loopback (in proxy mode), with
// accounts, broadcasts and lookups answered the way a node answers them.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "state/providers/node_provider.h"
#include "state/providers/tx_action_provider.h"
#include "support/fake_node.h"
#include "support/state_fixture.h"

namespace lirma::test {

class ChainFixture : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        manager = std::make_shared<NodeManager>(std::vector<std::string>{node.host()}, node.port());
        manager->init({NodeModel(node.url(), "fake", true)});
    }

    // The container with the fake node's manager.
    ProviderContainer& chain(std::vector<Override> extra = {}) {
        extra.push_back(nodeManagerProvider.overrideWithValue(manager));
        return container(std::move(extra));
    }

    // A manager with no node at all: every reader sees no client.
    static std::shared_ptr<NodeManager> emptyManager() {
        auto m = std::make_shared<NodeManager>(std::vector<std::string>{}, 1);
        return m;
    }

    // The node knows the account and accepts every transaction with `code`, naming it by its
    // hash (kept in `lastTxHash`), and finds it when looked up.
    void acceptTransactions(const std::string& address, int code = 0) {
        test::acceptTransactions(node, address, code, &lastTxHash);
    }

    std::string lastTxHash;

    FakeNode node;
    std::shared_ptr<NodeManager> manager;
};

}  // namespace lirma::test
