/*
 * Checks the wallet and node repositories over a shared store, each with a box of its own. Tests
 * write through a repository, reopen the fixture to read from disk, and sometimes open the box
 * directly to inspect or damage the stored text. Both boxes hold a setting next to the records,
 * the active wallet id or the active URL, so listing, clearing and replacing have to tell the two
 * apart. The repositories also differ on bad data: a wallet that does not decode fails the read, a
 * node is skipped.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "data/repositories/box_store.h"
#include "support/store_fixture.h"

namespace lirma {
namespace {

using test::StoreFixture;

// The id is repeated in the name and the address, so walletAt("1", 1) has the address "lirma11",
// and mixed-up records would not compare equal. The day sets the age by which wallets are sorted.
WalletModel walletAt(const std::string& id, int day) {
    return WalletModel(id, "Wallet " + id, "lirma1" + id, LocalDateTime::fromParts(2024, 5, day));
}

std::vector<std::string> ids(const std::vector<WalletModel>& wallets) {
    std::vector<std::string> out;
    for (const auto& w : wallets) out.push_back(w.id());
    return out;
}

TEST(WalletRepositoryTest, EmptyBox) {
    StoreFixture f;
    EXPECT_TRUE(f.wallets->getWallets().empty());
    EXPECT_FALSE(f.wallets->getActiveWalletId());
    EXPECT_FALSE(f.wallets->getWallet("1"));
}

TEST(WalletRepositoryTest, WalletsComeBackOldestFirstAcrossARestart) {
    StoreFixture f;
    // Key order ("1", "2", "3") differs from creation order.
    test::awaitTask(f.wallets->createWallet(walletAt("2", 1)));
    test::awaitTask(f.wallets->createWallet(walletAt("3", 3)));
    test::awaitTask(f.wallets->createWallet(walletAt("1", 2)));
    EXPECT_EQ(f.wallets->getActiveWalletId(), "2") << "only the first record becomes active";
    f.reopen();
    // Days 1, 2 and 3 belong to "2", "1" and "3". This order differs both from the key order 1, 2,
    // 3 and from the order of creation 2, 3, 1, so only sorting by date gives it.
    EXPECT_EQ(ids(f.wallets->getWallets()), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(f.wallets->getWallet("3"), walletAt("3", 3));
    EXPECT_EQ(f.wallets->getActiveWalletId(), "2");
}

TEST(WalletRepositoryTest, RenameKeepsEverythingElseAndTheStoredKeyOrder) {
    StoreFixture f;
    test::awaitTask(f.wallets->createWallet(walletAt("1", 1)));
    test::awaitTask(f.wallets->renameWallet("1", "Renamed"));
    // Renaming an unknown id has to finish without an error and without creating a record; the key
    // list at the end would show a "404".
    test::awaitTask(f.wallets->renameWallet("404", "Nobody"));
    f.reopen();
    EXPECT_EQ(f.wallets->getWallets(),
              std::vector<WalletModel>{walletAt("1", 1).copyWith("Renamed")});
    auto box = test::awaitTask(f.store->openBox("wallets"));
    // Compares the stored text exactly, so a change in field order, spacing or date format fails
    // here even if the repository could still read its own output.
    EXPECT_EQ(
        box->get("1"),
        R"({"id":"1","name":"Renamed","address":"lirma11","createdAt":"2024-05-01T00:00:00.000"})");
    // The active id is stored in the same box as the wallets, so reading the list has to pass over
    // this key.
    EXPECT_EQ(box->keys(), (std::vector<std::string>{"1", "active_wallet_id"}));
}

TEST(WalletRepositoryTest, DeleteMovesTheActiveIdOnlyWhenNeeded) {
    struct Case {
        const char* name;
        std::vector<std::string> remove;
        std::optional<std::string> activeBefore;
        std::optional<std::string> activeAfter;
        std::vector<std::string> left;
    };
    // The wallets are created below with days 3, 1 and 2 for "1", "2" and "3", so oldest first is
    // 2, 3, 1. Deleting the active "2" leaves 3, 1 and makes "3" active. In the last row "9" is
    // active without a record, and deleting it still moves the active id to the oldest wallet,
    // "2".
    const Case cases[] = {
        {"active goes, oldest remaining takes over", {"2"}, "2", "3", {"3", "1"}},
        {"another wallet goes", {"1"}, "2", "2", {"2", "3"}},
        {"unknown id changes nothing", {"9"}, "2", "2", {"2", "3", "1"}},
        {"last wallet goes with the active id", {"1", "2", "3"}, "3", std::nullopt, {}},
        {"active id of a missing record still moves", {"9"}, "9", "2", {"2", "3", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        test::awaitTask(f.wallets->createWallet(walletAt("1", 3)));
        test::awaitTask(f.wallets->createWallet(walletAt("2", 1)));
        test::awaitTask(f.wallets->createWallet(walletAt("3", 2)));
        if (c.activeBefore) test::awaitTask(f.wallets->setActiveWallet(*c.activeBefore));
        for (const auto& id : c.remove) {
            // With several ids, each wallet is made active just before it is deleted, so every
            // deletion has to find a successor. After the last one there is none, and the active
            // id has to go as well.
            if (c.remove.size() > 1) test::awaitTask(f.wallets->setActiveWallet(id));
            test::awaitTask(f.wallets->deleteWallet(id));
        }
        f.reopen();
        EXPECT_EQ(f.wallets->getActiveWalletId(), c.activeAfter);
        EXPECT_EQ(ids(f.wallets->getWallets()), c.left);
    }
}

TEST(WalletRepositoryTest, ClearAllEmptiesTheBoxIncludingTheActiveId) {
    StoreFixture f;
    test::awaitTask(f.wallets->createWallet(walletAt("1", 1)));
    test::awaitTask(f.nodes->saveNodes({NodeModel("u", "L")}));
    test::awaitTask(f.wallets->clearAll());
    f.reopen();
    // Length 0 also covers the active id, which createWallet had stored here for the first wallet.
    // The nodes are in another box and have to stay.
    EXPECT_EQ(test::awaitTask(f.store->openBox("wallets"))->length(), 0u);
    EXPECT_EQ(f.nodes->loadNodes().size(), 1u);
}

TEST(WalletRepositoryTest, ARecordThatDoesNotDecodeFailsTheRead) {
    StoreFixture f;
    test::awaitTask(f.wallets->createWallet(walletAt("1", 1)));
    auto box = test::awaitTask(f.store->openBox("wallets"));
    // Valid JSON, but without an address or a creation date.
    test::awaitTask(box->put("2", R"({"id":"2","name":"x"})"));
    // One bad wallet fails the whole list instead of quietly vanishing from it, while wallet "1"
    // can still be read by its id because that decodes its own record alone.
    EXPECT_THROW(f.wallets->getWallets(), LirmaException);
    EXPECT_THROW(f.wallets->getWallet("2"), LirmaException);
    EXPECT_TRUE(f.wallets->getWallet("1"));
}

TEST(RepositoryTest, UseBeforeInitFails) {
    StoreFixture f;
    // New repositories over the fixture's store, on which init is not called. Both plain reads and
    // awaited writes have to refuse, rather than look like an empty box.
    WalletRepository wallets(f.store);
    NodeRepository nodes(f.store);
    EXPECT_THROW(wallets.getWallets(), LirmaException);
    EXPECT_THROW(test::awaitTask(wallets.setActiveWallet("1")), LirmaException);
    EXPECT_THROW(nodes.loadNodes(), LirmaException);
}

std::vector<NodeModel> numberedNodes(int count, const std::string& tag) {
    std::vector<NodeModel> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.emplace_back("http://127.0.0." + std::to_string(i) + ":8000",
                           tag + std::to_string(i));
    }
    return nodes;
}

std::vector<std::string> labels(const std::vector<NodeModel>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n.label());
    return out;
}

// The keys are node_0 to node_11 without padding and are compared as text, so 10 and 11 land
// between 1 and 2. A list of more than ten nodes therefore comes back in another order than it was
// saved in.
TEST(NodeRepositoryTest, TwelveNodesComeBackInTextKeyOrder) {
    StoreFixture f;
    test::awaitTask(f.nodes->saveNodes(numberedNodes(12, "n")));
    f.reopen();
    EXPECT_EQ(labels(f.nodes->loadNodes()),
              (std::vector<std::string>{"n0", "n1", "n10", "n11", "n2", "n3", "n4", "n5", "n6",
                                        "n7", "n8", "n9"}));
}

TEST(NodeRepositoryTest, ShorterListLeavesNoStaleKeysAndKeepsTheActiveUrl) {
    StoreFixture f;
    EXPECT_FALSE(f.nodes->loadActiveUrl());
    test::awaitTask(f.nodes->saveActiveUrl("http://127.0.0.3:8000"));
    test::awaitTask(f.nodes->saveNodes(numberedNodes(5, "a")));
    // Saving two nodes over five has to delete node_2 to node_4. Otherwise "a2", "a3" and "a4"
    // would follow "b0" and "b1" after the restart.
    test::awaitTask(f.nodes->saveNodes(numberedNodes(2, "b")));
    f.reopen();
    EXPECT_EQ(labels(f.nodes->loadNodes()), (std::vector<std::string>{"b0", "b1"}));
    EXPECT_EQ(f.nodes->loadActiveUrl(), "http://127.0.0.3:8000");
    EXPECT_EQ(test::awaitTask(f.store->openBox("nodes"))->keys(),
              (std::vector<std::string>{"_activeUrl", "node_0", "node_1"}));
    // Saving an empty list removes the node records but not the active URL, which shares the box
    // with them.
    test::awaitTask(f.nodes->saveNodes({}));
    EXPECT_TRUE(f.nodes->loadNodes().empty());
    EXPECT_EQ(f.nodes->loadActiveUrl(), "http://127.0.0.3:8000");
}

TEST(NodeRepositoryTest, DamagedRecordsAreSkippedAndSettingsAreNotNodes) {
    StoreFixture f;
    test::awaitTask(f.nodes->saveNodes(numberedNodes(3, "n")));
    auto box = test::awaitTask(f.store->openBox("nodes"));
    test::awaitTask(box->put("node_1", "not json"));
    // Well-formed JSON with text where latencyMs needs a number, so it is skipped just like the
    // broken text in node_1.
    test::awaitTask(box->put("node_3", R"({"url":"u","label":"L","latencyMs":"slow"})"));
    // This would decode as a node. It is left out because of its key, which lacks the "node_"
    // prefix.
    test::awaitTask(box->put("_other", R"({"url":"u","label":"setting"})"));
    EXPECT_EQ(labels(f.nodes->loadNodes()), (std::vector<std::string>{"n0", "n2"}));
}

TEST(NodeRepositoryTest, StoredHealthSurvivesButCheckingDoesNot) {
    StoreFixture f;
    NodeModel node("http://127.0.0.1:8000", "A", false, 31, true, "lirma-mainnet", true, false,
                   true);
    test::awaitTask(f.nodes->saveNodes({node}));
    f.reopen();
    // The node read back may differ from the saved one only in what copyWith(false) sets; the
    // other values have to come back unchanged.
    EXPECT_EQ(f.nodes->loadNodes(), std::vector<NodeModel>{node.copyWith(false)});
}

}  // namespace
}  // namespace lirma
