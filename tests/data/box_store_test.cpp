/*
 * Tests a key-value store kept in an SQLite file, where named boxes hold separate sets of entries.
 * Tests write through one store, then open the same folder again and read, so that a value merely
 * held in memory cannot pass for a saved one. The rest covers key order, odd characters in names
 * and values, the log mode and the error for an unusable folder.
 */
#include <gtest/gtest.h>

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
    // Plain comparison by code unit puts digits before the underscore and that before small
    // letters. A prefix comes before its longer forms, and "node_10" before "node_2", because
    // numbers are not compared by value.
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
        auto box = test::await(store->openBox("b"));
        // Opening the same name again must return the same object; two objects would each hold
        // their own view of the entries.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(test::await(store->openBox("b")), box) << "a box is opened once";
        }
        auto other = test::await(store->openBox("other"));

        // The value can be read before the task is awaited; awaiting it waits for the write to
        // finish.
        auto pending = box->put("k", "v1");
        EXPECT_EQ(box->get("k"), "v1");
        test::await(std::move(pending));
        test::await(box->put("k", "v2"));
        test::await(box->put("gone", "x"));
        test::await(box->remove("gone"));
        // Removing a key that does not exist is no error and changes nothing.
        test::await(box->remove("never there"));
        test::await(other->put("k", "other"));
        EXPECT_EQ(box->length(), 1u);
        EXPECT_FALSE(box->containsKey("gone"));
    }
    // The first store went out of scope above, so these values can come only from the file.
    auto store = BoxStore::open(dir.path());
    auto box = test::await(store->openBox("b"));
    auto other = test::await(store->openBox("other"));
    EXPECT_EQ(box->keys(), std::vector<std::string>{"k"});
    EXPECT_EQ(box->get("k"), "v2");
    EXPECT_EQ(other->get("k"), "other");

    test::await(box->clear());
    EXPECT_EQ(box->length(), 0u);
    EXPECT_EQ(other->length(), 1u) << "clearing one box leaves the others";
    // Shows that the clearing reached the file as well as the open box.
    auto reopened = test::await(BoxStore::open(dir.path())->openBox("b"));
    EXPECT_EQ(reopened->length(), 0u);
}

TEST(BoxStoreTest, KeysAndValuesAreDataNotSql) {
    test::TempDir dir;
    // The quote, the SQL comment, the line break and the backslash would break a statement put
    // together from text. It serves as both box name and key.
    const std::string nasty = "'); DROP TABLE entries; --\n\"\\";
    // The length is given because a plain C string would end at the zero byte and keep only "a".
    const std::string binaryish("a\0b", 3);
    {
        auto box = test::await(BoxStore::open(dir.path())->openBox(nasty));
        test::await(box->put(nasty, binaryish));
    }
    auto box = test::await(BoxStore::open(dir.path())->openBox(nasty));
    EXPECT_EQ(box->get(nasty), binaryish);
}

TEST(BoxStoreTest, ReplaceAllSwapsTheWholeBox) {
    test::TempDir dir;
    auto store = BoxStore::open(dir.path());
    auto box = test::await(store->openBox("b"));
    test::await(box->put("old", "1"));
    test::await(box->replaceAll({{"a", "1"}, {"b", "2"}}));
    // The old key is gone, so this replaces the content and does not merge into it.
    EXPECT_EQ(box->keys(), (std::vector<std::string>{"a", "b"}));
    auto reopened = test::await(BoxStore::open(dir.path())->openBox("b"));
    EXPECT_EQ(reopened->keys(), (std::vector<std::string>{"a", "b"}));
}

TEST(BoxStoreTest, UsesWriteAheadLogging) {
    test::TempDir dir;
    auto box = test::await(BoxStore::open(dir.path())->openBox("b"));
    test::await(box->put("k", "v"));
    // SQLite deletes the -wal file when the last connection closes normally, so this must run
    // while the box is still held.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file(BoxStore::kFileName) + "-wal")));
}

TEST(BoxStoreTest, AFolderThatCannotHoldTheFileFailsWithItsReason) {
    test::TempDir dir;
    // Leaves an empty ordinary file at the path that is then passed as the folder.
    QFile blocker(QString::fromStdString(dir.file("occupied")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        BoxStore::open(dir.file("occupied"));
        FAIL() << "opened a store inside a file";
    } catch (const LirmaException& e) {
        // The message must name the path, so the user can tell which place failed.
        EXPECT_NE(std::string(e.what()).find("occupied"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace lirma
