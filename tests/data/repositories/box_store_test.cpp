/*
 * Checks the key-value boxes that share one SQLite database file in a folder. Most tests write
 * through one store, then open the folder again and read back, which separates what is held in
 * memory from what is on disk. Others look at the files themselves: their permissions, the
 * write-ahead log beside the database, and whether old values can still be found in the bytes.
 * Handles matter here, because SQLite folds the log into the database when the last connection
 * closes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "core/errors.h"
#include "data/repositories/box_store.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

TEST(BoxStoreTest, KeysFollowUtf16CodeUnitOrder) {
    // "\uFF21" (fullwidth A, one code unit 0xFF21) sorts after "\U0001F600" (surrogates 0xD83D..)
    // in code-unit order, although its UTF-8 bytes sort first.
    std::vector<std::string> keys = {
        "node_2",       "active_wallet_id", "node_10",          "_activeUrl",    "1700000000001",
        "\xEF\xBC\xA1", "node_1",           "\xF0\x9F\x98\x80", "1699999999999", "node_"};
    // Digits come before '_', and '_' before lowercase letters. A key that is a prefix of another
    // sorts first, so "node_" precedes "node_1", and "node_10" precedes "node_2" because '1' is
    // less than '2'.
    std::sort(keys.begin(), keys.end(), BoxKeyLess{});
    std::vector<std::string> expected = {
        "1699999999999", "1700000000001", "_activeUrl", "active_wallet_id", "node_",
        "node_1",        "node_10",       "node_2",     "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"};
    EXPECT_EQ(keys, expected);
}

TEST(BoxStoreTest, WritesAreVisibleAtOnceAndSurviveAReopen) {
    test::TempDir dir;
    {
        auto store = BoxStore::open(dir.path());
        auto box = test::awaitTask(store->openBox("b"));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(test::awaitTask(store->openBox("b")), box) << "a box is opened once";
        }
        auto other = test::awaitTask(store->openBox("other"));

        // The task is held without being awaited, so the next line reads the value before the
        // write has been waited for. It is then awaited, so that "v2" follows a finished write.
        auto pending = box->put("k", "v1");
        EXPECT_EQ(box->get("k"), "v1");
        test::awaitTask(std::move(pending));
        test::awaitTask(box->put("k", "v2"));
        test::awaitTask(box->put("gone", "x"));
        test::awaitTask(box->remove("gone"));
        // Removing a key that was never stored has to finish quietly; awaitTask would pass an
        // exception on and fail the test.
        test::awaitTask(box->remove("never there"));
        test::awaitTask(other->put("k", "other"));
        // "k" was written twice and counts once, and "gone" no longer counts.
        EXPECT_EQ(box->length(), 1u);
        EXPECT_FALSE(box->containsKey("gone"));
    }
    auto store = BoxStore::open(dir.path());
    auto box = test::awaitTask(store->openBox("b"));
    auto other = test::awaitTask(store->openBox("other"));
    EXPECT_EQ(box->keys(), std::vector<std::string>{"k"});
    EXPECT_EQ(box->get("k"), "v2");
    EXPECT_EQ(other->get("k"), "other");

    test::awaitTask(box->clear());
    EXPECT_EQ(box->length(), 0u);
    EXPECT_EQ(other->length(), 1u) << "clearing one box leaves the others";
    // A second store on the same folder, opened while the first is still in use, shows that clear
    // reached the database and not just the box object.
    auto reopened = test::awaitTask(BoxStore::open(dir.path())->openBox("b"));
    EXPECT_EQ(reopened->length(), 0u);
}

TEST(BoxStoreTest, KeysAndValuesAreDataNotSql) {
    test::TempDir dir;
    // The text closes a quote, ends a statement and comments out the rest. It serves as both box
    // name and key, so either one pasted into SQL would break the statement or drop the table.
    const std::string nasty = "'); DROP TABLE entries; --\n\"\\";
    // The length is given because a plain literal would stop at the zero byte and leave just "a".
    const std::string binaryish("a\0b", 3);
    {
        auto box = test::awaitTask(BoxStore::open(dir.path())->openBox(nasty));
        test::awaitTask(box->put(nasty, binaryish));
    }
    auto box = test::awaitTask(BoxStore::open(dir.path())->openBox(nasty));
    EXPECT_EQ(box->get(nasty), binaryish);
}

TEST(BoxStoreTest, ReplaceAllSwapsTheWholeBox) {
    test::TempDir dir;
    auto store = BoxStore::open(dir.path());
    auto box = test::awaitTask(store->openBox("b"));
    test::awaitTask(box->put("old", "1"));
    // "old" is not in the new set, so it has to disappear both from this box and from the one read
    // back below.
    test::awaitTask(box->replaceAll({{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(box->keys(), (std::vector<std::string>{"a", "b"}));
    auto reopened = test::awaitTask(BoxStore::open(dir.path())->openBox("b"));
    EXPECT_EQ(reopened->keys(), (std::vector<std::string>{"a", "b"}));
}

TEST(BoxStoreTest, UsesWriteAheadLogging) {
    test::TempDir dir;
    auto box = test::awaitTask(BoxStore::open(dir.path())->openBox("b"));
    test::awaitTask(box->put("k", "v"));
    // Checked while box is still held: SQLite deletes the log file when the last connection closes
    // cleanly.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file(BoxStore::kFileName) + "-wal")));
}

TEST(BoxStoreTest, AFolderThatCannotHoldTheFileFailsWithItsReason) {
    test::TempDir dir;
    // Puts an ordinary file where the store would need a folder. The error text has to contain the
    // path, so that a user can tell which place was meant.
    QFile blocker(QString::fromStdString(dir.file("occupied")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        BoxStore::open(dir.file("occupied"));
        FAIL() << "opened a store inside a file";
    } catch (const LirmaException& e) {
        EXPECT_NE(std::string(e.what()).find("occupied"), std::string::npos) << e.what();
    }
}

// Gives the permission bits of a path. The mask cuts off the file type, so 0100600 becomes 0600,
// but keeps the set-id and sticky bits, which would therefore fail a comparison. If stat fails,
// info stays zeroed and the result is 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(BoxStoreTest, OnlyTheUserCanReadTheFolderAndTheDatabaseFiles) {
    test::TempDir dir;
    // The test does not create this folder, so opening the store has to, with mode 0700.
    const std::string folder = dir.file("data");
    const std::string database = folder + "/" + BoxStore::kFileName;
    {
        auto store = BoxStore::open(folder);
        // The write makes sure the -wal and -shm files exist before their modes are read, and the
        // store stays open until then.
        test::awaitTask(test::awaitTask(store->openBox("wallets"))->put("1", "record"));
        EXPECT_EQ(modeOf(folder), 0700u);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(modeOf(database + suffix), 0600u) << suffix;
        }
    }
    // An install from before: everything readable by all.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(database.c_str(), 0644), 0);
    auto store = BoxStore::open(folder);
    // SQLite gives new -wal and -shm files the mode of the database file, so the database has to
    // be back at 0600 before this write creates them if they are to inherit it.
    test::awaitTask(test::awaitTask(store->openBox("wallets"))->put("2", "record"));
    EXPECT_EQ(modeOf(folder), 0700u);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(modeOf(database + suffix), 0600u) << suffix;
    }
}

TEST(BoxStoreTest, ReplacedAndDeletedValuesLeaveNoTraceInTheFile) {
    test::TempDir dir;
    // Long, distinctive texts, so that finding one in the raw bytes can only mean the old value is
    // still there.
    const std::string replaced = "first-name-of-the-wallet-0123456789";
    const std::string deleted = "node-list-entry-that-goes-9876543210";
    {
        auto store = BoxStore::open(dir.path());
        auto box = test::awaitTask(store->openBox("wallets"));
        test::awaitTask(box->put("1", replaced));
        test::awaitTask(box->put("2", deleted));
        // By default SQLite may leave the bytes of a replaced or deleted row in the free space of
        // a page. The search below passes only if they are overwritten.
        test::awaitTask(box->put("1", "renamed"));
        test::awaitTask(box->remove("2"));
    }  // closing the last connection moves the journal into the database file
    QByteArray bytes;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile file(QString::fromStdString(dir.file(BoxStore::kFileName) + suffix));
        // A file that is absent adds nothing, which is normal for -wal and -shm after a clean
        // close.
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    // Proves that the bytes read are the ones that hold the values. Without it, reading no file at
    // all would satisfy the two checks below.
    EXPECT_TRUE(bytes.contains("renamed"));
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(replaced)));
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(deleted)));
}

}  // namespace
}  // namespace lirma
