// A process killed in the middle of changing its wallets and node list must leave stores that
// the next start opens, with a phrase for every wallet record.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "data/services/secure_storage_service.h"
#include "data/services/startup_sequence.h"
#include "state/providers/wallet_provider.h"
#include "support/await_task.h"
#include "support/file_secure_store_backend.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

std::vector<NodeModel> nodeList(char tag, int count) {
    std::vector<NodeModel> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.emplace_back(
            "http://127.0.0." + std::to_string(1 + i % 200) + ":" + std::to_string(8000 + i),
            std::string(1, tag) + std::to_string(i));
    }
    return nodes;
}

// The child's work, until it is killed: import a wallet, delete the oldest when there are more
// than three, save one of two node lists.
[[noreturn]] void changeStoresForever(const std::string& storeFolder,
                                      const std::string& secretsFolder,
                                      const std::vector<std::string>& phrases, int ready) {
    try {
        auto store = BoxStore::open(storeFolder);
        auto wallets = std::make_shared<WalletRepository>(store);
        auto nodes = std::make_shared<NodeRepository>(store);
        test::awaitTask(wallets->init());
        test::awaitTask(nodes->init());
        auto backend = std::make_shared<test::FileSecureStoreBackend>(secretsFolder);
        WalletsNotifier notifier(wallets, std::make_shared<SecureStorageService>(backend));
        const auto listA = nodeList('a', 40);
        const auto listB = nodeList('b', 60);
        if (write(ready, "r", 1) != 1) _exit(2);
        for (std::size_t i = 0;; ++i) {
            test::awaitTask(
                notifier.importWallet("W" + std::to_string(i), phrases[i % phrases.size()]));
            const auto list = wallets->getWallets();
            if (list.size() > 3) test::awaitTask(notifier.deleteWallet(list.front().id()));
            test::awaitTask(nodes->saveNodes(i % 2 ? listA : listB));
        }
    } catch (...) {
        _exit(3);
    }
}

TEST(CrashSafetyTest, StartUpAfterAKillFindsEveryWalletWithItsPhrase) {
    test::TempDir dir;
    const std::string storeFolder = dir.file("store");
    const std::string secretsFolder = dir.file("secrets");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(storeFolder)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(secretsFolder)));
    std::vector<std::string> phrases;
    for (int i = 0; i < 5; ++i) phrases.push_back(MnemonicService::generate());

    std::mt19937 random(std::random_device{}());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    int kills = 0;
    std::size_t walletsSeen = 0;
    // A slow machine gets more time for the twenty kills the check below asks for.
    const auto hardDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (; kills < 60; ++kills) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= hardDeadline || (now >= deadline && kills >= 20)) break;
        SCOPED_TRACE("kill " + std::to_string(kills));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            changeStoresForever(storeFolder, secretsFolder, phrases, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child did not start";
        close(ready[0]);
        // A slow machine (or a sanitizer build) may need longer than the usual pause for the
        // first import to complete: the range widens until a wallet has been seen.
        const int widen = walletsSeen == 0 ? std::min(kills / 2, 5) : 0;
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<int>(500, 60'000 << widen)(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << WEXITSTATUS(status);

        auto backend = std::make_shared<test::FileSecureStoreBackend>(secretsFolder);
        const StartupOutcome outcome = test::awaitTask(runStartup({storeFolder, backend}));
        ASSERT_TRUE(outcome.result) << outcome.errorText;
        SecureStorageService secrets(backend);
        for (const WalletModel& wallet : outcome.result->walletRepository->getWallets()) {
            const auto phrase = test::awaitTask(secrets.getMnemonic(wallet.id()));
            ASSERT_TRUE(phrase) << "wallet " << wallet.id() << " has no phrase";
            EXPECT_EQ(AddressService::fromMnemonic(*phrase), wallet.address()) << wallet.id();
            ++walletsSeen;
        }
        const auto nodes = outcome.result->nodeRepository->loadNodes();
        EXPECT_TRUE(nodes.empty() || nodes.size() == 40 || nodes.size() == 60) << nodes.size();
    }
    EXPECT_GE(kills, 20);
    EXPECT_GT(walletsSeen, 0u) << "the kills all came before the first import";
}

}  // namespace
}  // namespace lirma
