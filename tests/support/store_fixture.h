#pragma once

#include "support/await_task.h"

#include <memory>

#include "data/repositories/box_store.h"
#include "data/repositories/node_repository.h"
#include "data/repositories/wallet_repository.h"
#include "support/temp_dir.h"

namespace lirma::test {

// Both repositories over a real database file in a temporary folder; `reopen` drops every
// handle and opens the file again, as a restart would.
struct StoreFixture {
    TempDir dir;
    std::shared_ptr<BoxStore> store;
    std::shared_ptr<WalletRepository> wallets;
    std::shared_ptr<NodeRepository> nodes;

    StoreFixture() { reopen(); }

    void reopen() {
        wallets.reset();
        nodes.reset();
        store.reset();
        store = BoxStore::open(dir.path());
        wallets = std::make_shared<WalletRepository>(store);
        nodes = std::make_shared<NodeRepository>(store);
        test::awaitTask(wallets->init());
        test::awaitTask(nodes->init());
    }

    std::string databasePath() const { return dir.file(BoxStore::kFileName); }
};

}  // namespace lirma::test
