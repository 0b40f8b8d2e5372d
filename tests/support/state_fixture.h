// A container wired like the application's, on real stores in a temporary folder, an in-memory
// credential store and (where a test needs one) a fake node on loopback.
#pragma once

#include <qcoro/qcorotimer.h>
#include "core/task.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "data/repositories/box_store.h"
#include "data/repositories/node_repository.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "state/provider_container.h"
#include "state/providers/node_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/await_task.h"
#include "support/event_wait.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

namespace lirma::test {

// An in-memory credential store whose writes of chosen keys can be made to fail.
class ScriptedSecureStore : public SecureStoreBackend {
public:
    QCoro::Task<std::optional<std::string>> read(std::string key) override {
        return inner_.read(std::move(key));
    }
    QCoro::Task<> write(std::string key, std::string value) override {
        if (failWritesOf.count(key.substr(0, key.find('_') + 1))) return failing();
        if (writeDelay.count() > 0) return delayed(std::move(key), std::move(value));
        return inner_.write(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(std::string key) override { return inner_.remove(std::move(key)); }
    QCoro::Task<> eraseAll() override { return inner_.eraseAll(); }
    QCoro::Task<std::vector<std::string>> keys() override { return inner_.keys(); }
    const std::map<std::string, std::string>& items() const { return inner_.items(); }

    // Key prefixes up to and including the first "_" ("mnemonic_", "pin_").
    std::set<std::string> failWritesOf;
    // Writes complete only after this wait, as a platform store's do.
    std::chrono::milliseconds writeDelay{0};

private:
    QCoro::Task<> delayed(std::string key, std::string value) {
        co_await QCoro::sleepFor(writeDelay);
        co_await inner_.write(std::move(key), std::move(value));
    }
    static QCoro::Task<> failing() {
        throw LirmaException("The credential store refused the write");
        co_return;
    }
    InMemorySecureStoreBackend inner_;
};

class StateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<ScriptedSecureStore>();
        storage = std::make_shared<SecureStorageService>(store);
    }

    // The container, built on first use with the overrides every test needs plus `extra`.
    ProviderContainer& container(std::vector<Override> extra = {}) {
        if (!container_) {
            extra.push_back(walletRepositoryProvider.overrideWithValue(wallets));
            extra.push_back(nodeRepositoryProvider.overrideWithValue(nodes));
            extra.push_back(secureStorageProvider.overrideWithValue(storage));
            container_ = std::make_unique<ProviderContainer>(std::move(extra));
        }
        return *container_;
    }

    // The database and both repositories; the names below are its members.
    StoreFixture stores;
    TempDir& dir = stores.dir;
    std::shared_ptr<BoxStore>& boxes = stores.store;
    std::shared_ptr<WalletRepository>& wallets = stores.wallets;
    std::shared_ptr<NodeRepository>& nodes = stores.nodes;
    std::shared_ptr<ScriptedSecureStore> store;
    std::shared_ptr<SecureStorageService> storage;

private:
    std::unique_ptr<ProviderContainer> container_;
};

}  // namespace lirma::test
