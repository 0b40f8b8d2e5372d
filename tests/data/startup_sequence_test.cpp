/*
 * Checks which screen startup chooses and how it reports failure, using a temporary folder and an
 * in-memory secret store. The first test seeds wallets and perhaps a PIN, releases the store, and
 * lets runStartup open the folder again. The second breaks one dependency at a time and reads
 * errorText in place of a result.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/errors.h"
#include "data/services/secure_storage_service.h"
#include "data/services/startup_sequence.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

TEST(StartupTest, FirstRouteDependsOnWalletsFirstThenThePin) {
    struct Case {
        int wallets;
        bool pin;
        const char* route;
    };
    // Four rows cover both PIN states with and without wallets. The row with a PIN but 0 wallets
    // shows that a leftover PIN does not lead to the lock screen.
    for (const auto& c : {Case{0, false, "/onboarding/create"}, Case{0, true, "/onboarding/create"},
                          Case{2, true, "/auth/pin"}, Case{1, false, "/home"}}) {
        SCOPED_TRACE(std::to_string(c.wallets) + (c.pin ? " wallets, PIN" : " wallets, no PIN"));
        test::TempDir dir;
        auto secure = std::make_shared<InMemorySecureStoreBackend>();
        {
            // Scoped so that these handles are gone by the time startup opens the database in the
            // same folder.
            auto store = BoxStore::open(dir.path());
            WalletRepository wallets(store);
            test::await(wallets.init());
            for (int i = 0; i < c.wallets; ++i) {
                test::await(wallets.createWallet(WalletModel(std::to_string(i), "w", "a")));
            }
        }
        if (c.pin) test::await(SecureStorageService(secure).savePinHash("hash"));

        auto outcome = test::await(runStartup({dir.path(), secure}));
        // Must hold before the result is dereferenced; the streamed errorText explains a failed
        // startup.
        ASSERT_TRUE(outcome.result) << outcome.errorText;
        EXPECT_EQ(outcome.result->firstRoute, c.route);
        // The repositories come back open, ready for the providers.
        EXPECT_EQ(outcome.result->walletRepository->getWallets().size(),
                  static_cast<std::size_t>(c.wallets));
        EXPECT_TRUE(outcome.result->nodeRepository->loadNodes().empty());
    }
}

TEST(StartupTest, FailuresAreReportedWithTheirText) {
    class UnreachableStore : public InMemorySecureStoreBackend {
    public:
        QCoro::Task<std::optional<std::string>> read(std::string) override {
            throw LirmaException("The name org.freedesktop.secrets was not provided");
            // Unreachable, yet needed: it makes the override a coroutine, so the throw travels
            // through the returned task to whoever awaits it.
            co_return std::nullopt;
        }
    };
    test::TempDir dir;
    auto secure = std::make_shared<InMemorySecureStoreBackend>();

    // A folder that cannot hold the database.
    QFile blocker(QString::fromStdString(dir.file("file")));
    // An empty file now occupies the path that the next call uses as its folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto unopenable = test::await(runStartup({dir.file("file"), secure}));
    EXPECT_FALSE(unopenable.result);
    EXPECT_NE(unopenable.errorText.find("Exception: "), std::string::npos) << unopenable.errorText;

    // No secure store to ask.
    auto noSecrets =
        test::await(runStartup({dir.file("boxes"), std::make_shared<UnreachableStore>()}));
    EXPECT_FALSE(noSecrets.result);
    // The exact text can be compared, since the override above supplies it; "Exception: " is put
    // in front.
    EXPECT_EQ(noSecrets.errorText, "Exception: The name org.freedesktop.secrets was not provided");

    // A wallet record that does not decode.
    {
        auto box = test::await(BoxStore::open(dir.file("boxes"))->openBox("wallets"));
        // Bypasses the repository to store a record with only an id, which cannot be decoded into
        // a wallet.
        test::await(box->put("1700000000000", R"({"id":"1700000000000"})"));
    }
    auto damaged = test::await(runStartup({dir.file("boxes"), secure}));
    EXPECT_FALSE(damaged.result);
    EXPECT_NE(damaged.errorText.find("name"), std::string::npos) << damaged.errorText;
    // startUp throws on the input for which runStartup returned an outcome without a result.
    EXPECT_THROW(test::await(startUp({dir.file("boxes"), secure})), LirmaException);
}

}  // namespace
}  // namespace lirma
