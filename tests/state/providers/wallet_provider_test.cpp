/*
 * Takes the wallet list through import, activation, renaming and deletion, and checks that the
 * wallet records, the secret store and the providers' published state agree afterwards. Changes go
 * mostly through the notifier, while records and secrets are read directly from the fixture's
 * `wallets` and `store`, so a step that updated only one side shows up. A phrase is kept under
 * "mnemonic_" plus the wallet's id, which ties the two stores together. Tests that need a fixed
 * clock install their override before the first notifier() call.
 */
#include "state/providers/wallet_provider.h"

#include "core/task.h"

#include <gtest/gtest.h>

#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "data/services/auth_service.h"
#include "state/providers/auth_provider.h"
#include "support/state_fixture.h"

namespace lirma {
namespace {

class WalletListTest : public test::StateFixture {
protected:
    std::shared_ptr<WalletsNotifier> notifier() { return container().read(walletsProvider); }
    // Empty when no wallet is active, so a test must know that one is before it dereferences the
    // result.
    std::optional<WalletModel> active() { return container().read(activeWalletProvider)->state(); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& w : notifier()->state()) out.push_back(w.name());
        return out;
    }
    // A failed import is rethrown by awaitTask, which is what lets EXPECT_THROW wrap this helper.
    WalletModel import(const std::string& name, const std::string& phrase) {
        return test::awaitTask(notifier()->importWallet(name, phrase));
    }
};

TEST_F(WalletListTest, ImportIntoAnEmptySystemAndASecondImportBecomesActive) {
    const std::string phrase = MnemonicService::generate();
    EXPECT_FALSE(active());
    const WalletModel first = import("Main", phrase);

    EXPECT_EQ(first.address(), AddressService::fromMnemonic(phrase));
    EXPECT_EQ(store->items().at("mnemonic_" + first.id()), phrase);
    EXPECT_EQ(wallets->getActiveWalletId(), first.id());
    EXPECT_EQ(names(), (std::vector<std::string>{"Main"}));
    // Fatal on failure, because the next line dereferences the optional.
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->id(), first.id());

    const WalletModel second = import("Savings", MnemonicService::generate());
    EXPECT_EQ(names(), (std::vector<std::string>{"Main", "Savings"}));
    // Importing moves the active wallet to the new one, but the list keeps import order.
    EXPECT_EQ(active()->id(), second.id());
}

TEST_F(WalletListTest, InvalidPhraseChangesNothing) {
    import("Main", MnemonicService::generate());
    // Counting starts after the valid import. The final zero therefore also shows that listen()
    // does not hand over the current list on subscribing.
    int publications = 0;
    Subscription sub = notifier()->listen([&](const auto&) { ++publications; });
    // Three words are fewer than the twelve a BIP-39 phrase needs at least.
    const std::string words = "abandon abandon abandon";
    try {
        import("Bad", words);
        FAIL() << "import accepted an invalid phrase";
    } catch (const LirmaException& e) {
        EXPECT_EQ(errorText(e), "Exception: Invalid mnemonic");
    }
    // The one record and the one secret both belong to "Main": the bad phrase was refused before
    // either store was touched.
    EXPECT_EQ(wallets->getWallets().size(), 1u);
    EXPECT_EQ(store->items().size(), 1u);
    EXPECT_EQ(publications, 0);
}

TEST_F(WalletListTest, WalletsMadeInOneMillisecondKeepConsecutiveIds) {
    // With the clock standing still, ids can differ only by stepping past those already taken: the
    // third import finds ...000 and ...001 in use and gets ...002.
    container({walletsProvider.overrideWith([this](Ref&) {
        return std::make_shared<WalletsNotifier>(wallets, storage,
                                                 [] { return std::int64_t{1700000000000}; });
    })});
    const auto a = import("A", MnemonicService::generate());
    const auto b = import("B", MnemonicService::generate());
    const auto c = import("C", MnemonicService::generate());
    EXPECT_EQ(a.id(), "1700000000000");
    EXPECT_EQ(b.id(), "1700000000001");
    EXPECT_EQ(c.id(), "1700000000002");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    // Two wallets sharing an id would share a key too, and one phrase would have overwritten the
    // other.
    EXPECT_EQ(store->items().size(), 3u);
}

// The phrase is written before the record, so an id must stay taken while that write is out.
TEST_F(WalletListTest, OverlappingImportsInOneMillisecondKeepTheirOwnIds) {
    container({walletsProvider.overrideWith([this](Ref&) {
        return std::make_shared<WalletsNotifier>(wallets, storage,
                                                 [] { return std::int64_t{1700000000000}; });
    })});
    // The delay holds the first phrase write open, so the second import picks its id while the
    // first has no record yet.
    store->writeDelay = std::chrono::milliseconds(20);
    const std::string first = MnemonicService::generate(), second = MnemonicService::generate();
    // A QCoro task starts running when it is called, so both imports are under way before either
    // is awaited.
    auto importA = notifier()->importWallet("A", first);
    auto importB = notifier()->importWallet("B", second);
    const WalletModel a = test::awaitTask(std::move(importA));
    const WalletModel b = test::awaitTask(std::move(importB));
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    // Distinct ids are not enough: each phrase must also sit under the id of the wallet it was
    // imported for.
    EXPECT_EQ(store->items().at("mnemonic_" + a.id()), first);
    EXPECT_EQ(store->items().at("mnemonic_" + b.id()), second);
}

TEST_F(WalletListTest, AFailedPhraseWriteLeavesNoWalletBehind) {
    const auto kept = import("Kept", MnemonicService::generate());
    // This stays set for the rest of the test. The deletion below must still succeed, since it
    // removes a phrase and writes none.
    store->failWritesOf = {"mnemonic_"};
    EXPECT_THROW(import("Lost", MnemonicService::generate()), LirmaException);
    EXPECT_EQ(wallets->getWallets().size(), 1u);
    // A successful import would have moved the active id to the new wallet, so the failed one must
    // leave it on "Kept".
    EXPECT_EQ(wallets->getActiveWalletId(), kept.id());
    EXPECT_EQ(names(), (std::vector<std::string>{"Kept"}));

    // Into an empty system: the record that became active on its own goes with its id.
    test::awaitTask(notifier()->deleteWallet(kept.id()));
    EXPECT_THROW(import("Lost", MnemonicService::generate()), LirmaException);
    EXPECT_TRUE(wallets->getWallets().empty());
    EXPECT_FALSE(wallets->getActiveWalletId());
}

TEST_F(WalletListTest, DeletingWalletsMovesTheActiveOneAndKeepsThePin) {
    const auto a = import("A", MnemonicService::generate());
    const auto b = import("B", MnemonicService::generate());
    const auto c = import("C", MnemonicService::generate());
    // The PIN hash shares the secret store with the phrases but belongs to no wallet, so no
    // deletion may take it along.
    test::awaitTask(storage->savePinHash("hash"));
    ASSERT_EQ(active()->id(), c.id());

    test::awaitTask(notifier()->deleteWallet(c.id()));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(active()->id(), a.id());  // the oldest remaining
    EXPECT_FALSE(store->items().count("mnemonic_" + c.id()));

    // B is not active at this point; deleting A afterwards removes the active wallet with nothing
    // left to fall back to.
    test::awaitTask(notifier()->deleteWallet(b.id()));
    test::awaitTask(notifier()->deleteWallet(a.id()));
    EXPECT_TRUE(notifier()->state().empty());
    EXPECT_FALSE(active());
    EXPECT_FALSE(wallets->getActiveWalletId());
    // Four secrets were stored, three phrases and the PIN hash, and three deletions leave one.
    EXPECT_EQ(store->items().size(), 1u);
    EXPECT_EQ(store->items().at("pin_hash"), "hash");
}

TEST_F(WalletListTest, SetActivePublishesTheSameListAndMovesTheActiveWallet) {
    const auto a = import("A", MnemonicService::generate());
    import("B", MnemonicService::generate());
    std::vector<std::vector<WalletModel>> lists;
    Subscription sub = notifier()->listen([&](const auto& list) { lists.push_back(list); });
    std::vector<std::string> actives;
    // With the last argument false, the wallet active at this moment, B, is not reported;
    // otherwise `actives` would begin with "B".
    Subscription activeSub = container().listen(
        activeWalletProvider,
        [&](const std::optional<WalletModel>& w) { actives.push_back(w ? w->name() : "-"); },
        false);

    notifier()->setActive(a.id());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], wallets->getWallets());
    EXPECT_EQ(actives, (std::vector<std::string>{"A"}));
    notifier()->setActive(a.id());  // already active: the list republishes, the wallet does not
    EXPECT_EQ(lists.size(), 2u);
    EXPECT_EQ(actives.size(), 1u);

    // The active id stays the same here, yet listeners must hear of it because the wallet's value
    // changed. The renamed record keeps its place in the list.
    test::awaitTask(notifier()->renameWallet(a.id(), "Renamed"));
    EXPECT_EQ(actives.back(), "Renamed");
    EXPECT_EQ(names(), (std::vector<std::string>{"Renamed", "B"}));
}

TEST_F(WalletListTest, ActiveWalletFallsBackToTheOldestOrToNothing) {
    // Written straight to the repository, so no phrase is stored and the notifier learns of the
    // records only through load().
    test::awaitTask(wallets->createWallet(WalletModel("1", "Old", "lirma1old")));
    test::awaitTask(wallets->createWallet(WalletModel("2", "New", "lirma1new")));
    EXPECT_EQ(pickActiveWallet(wallets->getWallets(), std::nullopt)->name(), "Old");
    // An id that matches no record gives no wallet. The fallback to the oldest applies only when
    // no id is given.
    EXPECT_FALSE(pickActiveWallet(wallets->getWallets(), std::string("99")));
    EXPECT_FALSE(pickActiveWallet({}, std::nullopt));
    notifier()->load();
    EXPECT_EQ(active()->name(), "Old");  // the first record became active on its own
    // The repository accepts an id without a record, which is how the dangling case reaches the
    // provider.
    test::awaitTask(wallets->setActiveWallet("99"));
    notifier()->load();
    EXPECT_FALSE(active());
}

TEST_F(WalletListTest, FifthWrongPinEmptiesTheWalletBox) {
    auto& c = container();
    import("A", MnemonicService::generate());
    auto auth = c.read(authServiceProvider);
    test::awaitTask(auth->createPin("123456"));
    // The bound is the service's own limit. Every attempt answers false, including the last one,
    // which wipes the data as a side effect.
    for (int i = 0; i < AuthService::kMaxFailedAttempts; ++i) {
        EXPECT_FALSE(test::awaitTask(auth->verifyPin("000000")));
    }
    EXPECT_TRUE(wallets->getWallets().empty());
    // Not only the phrase but also what createPin stored is gone.
    EXPECT_TRUE(store->items().empty());
}

}  // namespace
}  // namespace lirma
