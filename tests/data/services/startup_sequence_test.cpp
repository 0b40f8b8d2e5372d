/*
 * Runs the startup sequence against a temporary data folder and an in-memory secure store, and
 * checks how it brings the two into agreement. Tests plant wallet records through the repository,
 * and phrases, PIN and failed-attempt count through SecureStorageService, then call runStartup
 * with the same folder and backend. The outcome holds either a result, with open repositories, the
 * first route and lists of what was restored or erased, or an error text. Stores used for planting
 * records live in inner scopes, so they are released before startup opens the folder.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <map>

#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/errors.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "data/services/startup_sequence.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

// The wallet count is looked at before the PIN: with no wallets a stored PIN does not matter and
// onboarding opens. With wallets, the PIN decides between the PIN page and home.
TEST(StartupTest, FirstRouteDependsOnWalletsFirstThenThePin) {
    struct Case {
        int wallets;
        bool pin;
        const char* route;
    };
    for (const auto& c : {Case{0, false, "/onboarding/create"}, Case{0, true, "/onboarding/create"},
                          Case{2, true, "/auth/pin"}, Case{1, false, "/home"}}) {
        SCOPED_TRACE(std::to_string(c.wallets) + (c.pin ? " wallets, PIN" : " wallets, no PIN"));
        test::TempDir dir;
        auto secure = std::make_shared<InMemorySecureStoreBackend>();
        {
            auto store = BoxStore::open(dir.path());
            WalletRepository wallets(store);
            test::awaitTask(wallets.init());
            for (int i = 0; i < c.wallets; ++i) {
                test::awaitTask(wallets.createWallet(WalletModel(std::to_string(i), "w", "a")));
            }
        }
        // A hash saved without a salt is enough for startup to treat a PIN as set.
        if (c.pin) test::awaitTask(SecureStorageService(secure).savePinHash("hash"));

        auto outcome = test::awaitTask(runStartup({dir.path(), secure}));
        // Stops the test here on failure, because the lines below dereference the result; the
        // error text then says why.
        ASSERT_TRUE(outcome.result) << outcome.errorText;
        EXPECT_EQ(outcome.result->firstRoute, c.route);
        // The repositories come back open, ready for the providers.
        EXPECT_EQ(outcome.result->walletRepository->getWallets().size(),
                  static_cast<std::size_t>(c.wallets));
        EXPECT_TRUE(outcome.result->nodeRepository->loadNodes().empty());
    }
}

// Three wallets cover the combinations: ...01 has a record and a phrase, ...02 has a record alone,
// and ...03 has a phrase alone.
TEST(StartupTest, NoPhraseIsDeletedAndAPhraseWithoutARecordGetsItsWalletBack) {
    test::TempDir dir;
    auto secure = std::make_shared<InMemorySecureStoreBackend>();
    // Shares its backend with the startup below, so it plants items beforehand and reads what
    // startup left afterwards.
    SecureStorageService secrets(secure);
    // Real phrases are needed because the expected addresses are derived from them.
    const std::string kept = MnemonicService::generate();
    const std::string leftBehind = MnemonicService::generate();
    {
        auto store = BoxStore::open(dir.path());
        WalletRepository wallets(store);
        test::awaitTask(wallets.init());
        // Turns a millisecond id into a creation time: 1700000000001 becomes 1700000000001000
        // microseconds. The planted records thus follow the same rule that the restored one is
        // checked against.
        auto madeAt = [](std::int64_t millis) {
            return LocalDateTime::fromUnixMicros(millis * 1000);
        };
        test::awaitTask(wallets.createWallet(WalletModel(
            "1700000000001", "kept", AddressService::fromMnemonic(kept), madeAt(1700000000001))));
        test::awaitTask(wallets.createWallet(
            WalletModel("1700000000002", "no phrase", "b", madeAt(1700000000002))));
    }
    test::awaitTask(secrets.saveMnemonic("1700000000001", kept));
    // Left by a killed import, or by another install of the wallet on the same credential store.
    test::awaitTask(secrets.saveMnemonic("1700000000003", leftBehind));
    test::awaitTask(secrets.savePin({"salt", "hash"}));
    // Five failed PINs with records still present: no erase is finished.
    test::awaitTask(secrets.saveFailedAttempts(5));

    auto outcome = test::awaitTask(runStartup({dir.path(), secure}));
    ASSERT_TRUE(outcome.result) << outcome.errorText;
    EXPECT_TRUE(outcome.result->erasedPhrases.empty());
    // The record without a phrase is reported but not removed; it still appears in the list
    // checked below.
    EXPECT_EQ(outcome.result->walletsWithoutPhrase, std::vector<std::string>{"1700000000002"});
    ASSERT_EQ(outcome.result->restoredWallets.size(), 1u);
    const WalletModel restored = outcome.result->restoredWallets[0];
    EXPECT_EQ(restored.id(), "1700000000003");
    EXPECT_EQ(restored.name(), "Recovered wallet");
    EXPECT_EQ(restored.address(), AddressService::fromMnemonic(leftBehind));
    // The id is the creation time in milliseconds; the list stays in creation order.
    EXPECT_EQ(restored.createdAt().toUnixMicros(), 1700000000003 * 1000);
    EXPECT_EQ(test::awaitTask(secrets.getMnemonic("1700000000001")), kept);
    EXPECT_EQ(test::awaitTask(secrets.getMnemonic("1700000000003")), leftBehind);
    std::vector<std::string> listed;
    for (const auto& w : outcome.result->walletRepository->getWallets()) listed.push_back(w.id());
    // The order matters in this comparison: the restored wallet has the latest creation time and
    // so comes last.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"1700000000001", "1700000000002", "1700000000003"}));
    EXPECT_EQ(outcome.result->walletRepository->getWallet("1700000000003"), restored);
    EXPECT_EQ(outcome.result->firstRoute, "/auth/pin");

    // The next start has nothing more to restore or to tell.
    outcome.result.reset();
    // The first result was dropped just before, letting go of its repositories before the same
    // folder is opened again.
    auto again = test::awaitTask(runStartup({dir.path(), secure}));
    ASSERT_TRUE(again.result) << again.errorText;
    EXPECT_TRUE(again.result->restoredWallets.empty());
    EXPECT_EQ(again.result->walletRepository->getWallets().size(), 3u);
}

// With the records gone, the phrases alone must be enough to rebuild the wallet list, with or
// without a PIN.
TEST(StartupTest, ADeletedDataFolderGetsEveryWalletOfTheCredentialStoreBack) {
    for (bool pin : {false, true}) {
        SCOPED_TRACE(pin ? "PIN set" : "no PIN");
        test::TempDir dir;
        auto secure = std::make_shared<InMemorySecureStoreBackend>();
        SecureStorageService secrets(secure);
        const std::map<std::string, std::string> phrases = {
            {"1700000000001", MnemonicService::generate()},
            {"1700000000002", MnemonicService::generate()}};
        for (const auto& [id, phrase] : phrases) {
            test::awaitTask(secrets.saveMnemonic(id, phrase));
        }
        if (pin) test::awaitTask(secrets.savePin({"salt", "hash"}));

        // The test does not create this subfolder, so startup has to cope with a path that does
        // not exist yet.
        auto outcome = test::awaitTask(runStartup({dir.file("fresh folder"), secure}));
        ASSERT_TRUE(outcome.result) << outcome.errorText;
        const auto wallets = outcome.result->walletRepository->getWallets();
        ASSERT_EQ(wallets.size(), 2u);
        for (const WalletModel& wallet : wallets) {
            // Looks the phrase up by wallet id, so a restored address attached to the wrong id
            // would fail.
            EXPECT_EQ(wallet.address(), AddressService::fromMnemonic(phrases.at(wallet.id())));
        }
        EXPECT_EQ(outcome.result->restoredWallets, wallets);
        // No active wallet was ever chosen here; startup leaves the first one, with the lowest id,
        // active.
        EXPECT_EQ(outcome.result->walletRepository->getActiveWalletId(), "1700000000001");
        // The PIN is kept in the secure store, not in the data folder, so it still guards the
        // restored wallets.
        EXPECT_EQ(outcome.result->firstRoute, pin ? "/auth/pin" : "/home");
    }
}

// Five failed attempts and a phrase but no records look like an erase that stopped halfway. With
// erasing on, startup completes it: phrase and PIN go and the count returns to 0. With erasing
// off, the same state means a lost data folder, so the wallet is restored and the count stays at
// 5.
TEST(StartupTest, AWipeCutShortAfterTheRecordsWentIsFinished) {
    for (bool eraseOn : {true, false}) {
        SCOPED_TRACE(eraseOn ? "erase on" : "erase off: a cool-down, the wallet comes back");
        test::TempDir dir;
        auto secure = std::make_shared<InMemorySecureStoreBackend>();
        SecureStorageService secrets(secure);
        test::awaitTask(secrets.saveMnemonic("1700000000001", "one"));
        test::awaitTask(secrets.savePin({"salt", "hash"}));
        test::awaitTask(secrets.saveFailedAttempts(5));
        // The setting is written only to turn erasing off; the other pass relies on it being on by
        // default.
        if (!eraseOn) test::awaitTask(secrets.setWipeOnFailedAttempts(false));

        auto outcome = test::awaitTask(runStartup({dir.path(), secure}));
        ASSERT_TRUE(outcome.result) << outcome.errorText;
        EXPECT_EQ(outcome.result->firstRoute, eraseOn ? "/onboarding/create" : "/auth/pin");
        EXPECT_EQ(test::awaitTask(secrets.getMnemonic("1700000000001")).has_value(), !eraseOn);
        EXPECT_EQ(outcome.result->erasedPhrases.size(), eraseOn ? 1u : 0u);
        EXPECT_EQ(outcome.result->restoredWallets.size(), eraseOn ? 0u : 1u);
        EXPECT_EQ(test::awaitTask(secrets.hasPin()), !eraseOn);
        EXPECT_EQ(test::awaitTask(secrets.getFailedAttempts()), eraseOn ? 0 : 5);
    }
}

// Listing the items is needed to find phrases without records, but its failure must not block a
// start whose records and PIN can still be read.
TEST(StartupTest, AStoreThatCannotListItsItemsStillStarts) {
    class NoListing : public InMemorySecureStoreBackend {
    public:
        QCoro::Task<std::vector<std::string>> keys() override {
            throw LirmaException("Searching is not supported");
            // Never reached, but its presence makes the function a coroutine. The exception is
            // then carried by the task and thrown when it is awaited, not at the call.
            co_return std::vector<std::string>{};
        }
    };
    test::TempDir dir;
    auto secure = std::make_shared<NoListing>();
    test::awaitTask(SecureStorageService(secure).savePin({"salt", "hash"}));
    {
        WalletRepository wallets(BoxStore::open(dir.path()));
        test::awaitTask(wallets.init());
        test::awaitTask(wallets.createWallet(WalletModel("1700000000001", "w", "a")));
    }
    auto outcome = test::awaitTask(runStartup({dir.path(), secure}));
    ASSERT_TRUE(outcome.result) << outcome.errorText;
    EXPECT_EQ(outcome.result->firstRoute, "/auth/pin");
}

// Three causes in turn: an unusable folder, an unreachable secure store and a damaged record. In
// these cases runStartup returns no result and puts the reason in errorText instead of throwing.
TEST(StartupTest, FailuresAreReportedWithTheirText) {
    class UnreachableStore : public InMemorySecureStoreBackend {
    public:
        QCoro::Task<std::optional<std::string>> read(std::string) override {
            throw LirmaException("The name org.freedesktop.secrets was not provided");
            co_return std::nullopt;
        }
    };
    test::TempDir dir;
    auto secure = std::make_shared<InMemorySecureStoreBackend>();

    // A folder that cannot hold the database.
    QFile blocker(QString::fromStdString(dir.file("file")));
    // A plain file now occupies the path that is passed as the data folder, so no folder can be
    // opened or made there.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto unopenable = test::awaitTask(runStartup({dir.file("file"), secure}));
    EXPECT_FALSE(unopenable.result);
    EXPECT_NE(unopenable.errorText.find("Exception: "), std::string::npos) << unopenable.errorText;

    // No secure store to ask.
    auto noSecrets =
        test::awaitTask(runStartup({dir.file("boxes"), std::make_shared<UnreachableStore>()}));
    EXPECT_FALSE(noSecrets.result);
    EXPECT_EQ(noSecrets.errorText, "Exception: The name org.freedesktop.secrets was not provided");

    // A wallet record that does not decode.
    {
        // Writes to the box directly, because the repository takes a WalletModel and could not
        // store a record lacking its fields.
        auto box = test::awaitTask(BoxStore::open(dir.file("boxes"))->openBox("wallets"));
        test::awaitTask(box->put("1700000000000", R"({"id":"1700000000000"})"));
    }
    auto damaged = test::awaitTask(runStartup({dir.file("boxes"), secure}));
    EXPECT_FALSE(damaged.result);
    // The text must mention the missing key, so that the damage can be traced.
    EXPECT_NE(damaged.errorText.find("name"), std::string::npos) << damaged.errorText;
    // On the same damaged folder, startUp lets the exception through where runStartup turns it
    // into text.
    EXPECT_THROW(test::awaitTask(startUp({dir.file("boxes"), secure})), LirmaException);
}

}  // namespace
}  // namespace lirma
