/*
 * Checks two promises about the files on disk: a sudden kill never leaves a half-written node
 * list, and no secret ends up in the database. The first test forks a child that saves two lists
 * in turn, kills it and opens the file again in the parent. The second plays through normal use of
 * wallets and PIN, then searches the raw bytes of the database files.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <chrono>
#include <random>
#include <thread>

#include "core/bytes.h"
#include "data/services/auth_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "support/store_fixture.h"

namespace lirma {
namespace {

// Every label starts with the tag, so a loaded node shows which list it came from.
std::vector<NodeModel> nodeList(const std::string& tag, int count) {
    std::vector<NodeModel> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.emplace_back("http://127.0.0.1:" + std::to_string(1000 + i), tag + std::to_string(i));
    }
    return nodes;
}

// The stored list must be one whole list: every label of one tag, as many as that list had.
void expectWholeList(const std::vector<NodeModel>& nodes, const std::map<char, int>& sizes) {
    ASSERT_FALSE(nodes.empty());
    char tag = nodes.front().label().front();
    ASSERT_TRUE(sizes.count(tag)) << nodes.front().label();
    EXPECT_EQ(nodes.size(), static_cast<std::size_t>(sizes.at(tag)));
    for (const auto& node : nodes) ASSERT_EQ(node.label().front(), tag) << "a mixed list";
}

// A child process rewrites a long node list over and over and is killed with SIGKILL at a
// random moment; the file must then hold one complete list, old or new.
TEST(DurabilityTest, KilledDuringSaveNodesLeavesOneWholeList) {
    // The sizes differ, so a list cut short or overwritten only in part also shows up in the
    // count.
    const std::map<char, int> sizes = {{'a', 3000}, {'b', 4500}};
    test::TempDir dir;
    {
        // The inner scope closes the store before the first fork. An SQLite connection must not be
        // carried over into a child process, which is also why each round opens its own and drops
        // it at the end.
        auto store = BoxStore::open(dir.path());
        NodeRepository nodes(store);
        test::awaitTask(nodes.init());
        test::awaitTask(nodes.saveActiveUrl("http://127.0.0.1:1001"));
        test::awaitTask(nodes.saveNodes(nodeList("a", sizes.at('a'))));
    }
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Lets the parent wait until the child is ready to save, so the random delay is not used
        // up by opening the store and building the lists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto store = BoxStore::open(dir.path());
            NodeRepository nodes(store);
            (void)nodes.init();  // completes at once: the box is read synchronously
            auto listA = nodeList("a", sizes.at('a'));
            auto listB = nodeList("b", sizes.at('b'));
            // Sent once both lists exist. On failure _exit leaves at once, without running the
            // cleanup inherited from the test process.
            if (write(ready[1], "r", 1) != 1) _exit(2);
            // Never ends by itself, so the kill is the expected way out. Neighbouring saves always
            // differ, so an interrupted save has another list to get mixed up with.
            for (bool useB = true;; useB = !useB) (void)nodes.saveNodes(useB ? listB : listA);
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // return 0 and the test fails; otherwise the read would wait forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 400)(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting for the child guarantees that its file handles and locks are gone before the
        // store is opened again.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

        auto store = BoxStore::open(dir.path());
        NodeRepository nodes(store);
        test::awaitTask(nodes.init());
        expectWholeList(nodes.loadNodes(), sizes);
        // Written once before the first round, this value must survive all the kills that hit the
        // node list.
        EXPECT_EQ(nodes.loadActiveUrl(), "http://127.0.0.1:1001");
    }
}

// Passes the length explicitly, since raw bytes may contain zeros that would end a C string.
bool contains(const QByteArray& haystack, const Bytes& needle) {
    return haystack.contains(QByteArray(reinterpret_cast<const char*>(needle.data()),
                                        static_cast<qsizetype>(needle.size())));
}

// After a whole round of creating a wallet and a PIN and unlocking, the database files hold
// nothing secret: no phrase, PIN, salt or hash, in text or in raw bytes.
TEST(DurabilityTest, NoSecretReachesTheDatabaseFile) {
    test::StoreFixture stores;
    auto backend = std::make_shared<InMemorySecureStoreBackend>();
    auto storage = std::make_shared<SecureStorageService>(backend);
    // No biometric service is passed, as only PIN calls follow. The wipe action would clear the
    // wallets, but a single wrong PIN does not reach it.
    AuthService auth(storage, nullptr,
                     [&]() -> QCoro::Task<> { co_await stores.wallets->clearAll(); });

    const std::string phrase =
        "zebra quantum ripple velvet orchard glacier mosaic lantern tundra saddle frozen hammock "
        "pilot violin harvest wisdom oyster cradle marble jungle walnut sponsor toddler eagle";
    const std::string pin = "482916";
    WalletModel wallet("1718000000000", "Main", "lirma1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq");
    test::awaitTask(stores.wallets->createWallet(wallet));
    test::awaitTask(storage->saveMnemonic(wallet.id(), phrase));
    test::awaitTask(stores.wallets->setActiveWallet(wallet.id()));
    test::awaitTask(auth.createPin(pin));
    // One wrong attempt before the right one makes the scan cover what a failed check stores as
    // well.
    ASSERT_FALSE(test::awaitTask(auth.verifyPin("111111")));
    ASSERT_TRUE(test::awaitTask(auth.verifyPin(pin)));
    test::awaitTask(stores.wallets->renameWallet(wallet.id(), "Everyday"));
    test::awaitTask(stores.nodes->saveNodes(nodeList("n", 3)));

    const std::string record = backend->items().at("pin_record");
    const auto salt = record.substr(0, record.find(':'));
    const auto hash = record.substr(record.find(':') + 1);
    ASSERT_EQ(salt.size(), 44u);

    QByteArray bytes;
    // In write-ahead mode recent changes may still be only in the -wal file, so scanning the main
    // file alone could miss them. A file that cannot be opened is skipped.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile file(QString::fromStdString(stores.databasePath() + suffix));
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    // Without this, an empty or wrong set of files would pass all the checks below.
    ASSERT_TRUE(bytes.contains("Everyday")) << "the scan reads the data that is stored";
    // The two fragments of the phrase catch a copy that was split up or stored only in part.
    for (const auto& secret :
         {phrase, pin, salt, hash, std::string("zebra quantum"), std::string("eagle")}) {
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(secret))) << secret;
    }
    EXPECT_FALSE(contains(bytes, fromBase64(salt)));
    EXPECT_FALSE(contains(bytes, fromBase64(hash)));
}

}  // namespace
}  // namespace lirma
