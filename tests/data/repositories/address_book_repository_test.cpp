/*
 * Exercises the address book from outside, through its public calls and through the raw box
 * beneath it. The first test fills a book, drops it, plants two bad entries straight into the box
 * and checks what a second book over the same folder makes of them. The second runs a table of
 * refused changes against one shared book and compares its contact list at the end. Small helpers
 * build repeatable addresses and turn a failed task into its message, so a test can compare plain
 * values.
 */
#include "data/repositories/address_book_repository.h"

#include <gtest/gtest.h>

#include "core/crypto/address_service.h"
#include "data/repositories/box_store.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

// Fills 33 bytes with the seed and then sets the first to 0x02, the prefix of a compressed public
// key. The same seed gives the same address again, so a test can call addressOf(3) in several
// places and mean one contact.
std::string addressOf(std::uint8_t seed) {
    Bytes key(33, seed);
    key[0] = 0x02;
    return AddressService::fromPublicKey(key);
}

// The same address with its last checksum character changed: one typing error.
std::string withBadChecksum(std::string address) {
    // An address that already ends in 'q' gets 'p' instead. Writing 'q' regardless would leave
    // such an address unchanged and still valid.
    address.back() = address.back() == 'q' ? 'p' : 'q';
    return address;
}

// Runs the change to its end and returns the message of the exception it threw. A change that was
// accepted gives an empty string, in which no expected text can be found, so the caller's check
// fails for it too.
std::string refusal(QCoro::Task<> task) {
    try {
        test::awaitTask(std::move(task));
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Contacts survive a restart, sorted by name; rename and delete are durable; a record damaged in
// the box is skipped rather than offered or stopping the start.
TEST(AddressBookRepository, KeepsContactsAcrossRestartsAndSkipsDamagedRecords) {
    test::TempDir dir;
    const std::string alice = addressOf(1), bob = addressOf(2), carol = addressOf(3);
    {
        // The inner block ends this book before the folder is opened again, so the second half of
        // the test depends on what reached the disk.
        AddressBookRepository book(BoxStore::open(dir.path()));
        test::awaitTask(book.init());
        EXPECT_TRUE(book.contacts().empty());
        test::awaitTask(book.add("  bob ", bob));
        // The address comes with a space and a newline around it, while the final list expects
        // plain alice, so add has to trim it before checking and storing.
        test::awaitTask(book.add("Alice", " " + alice + "\n"));
        test::awaitTask(book.add("Carol", carol));
        // Contacts are looked up by address here, not by name, so the rename needs no knowledge of
        // how "  bob " was stored.
        test::awaitTask(book.rename(bob, "Bobby"));
        test::awaitTask(book.remove(carol));
    }
    auto store = BoxStore::open(dir.path());
    auto box = test::awaitTask(store->openBox(AddressBookRepository::kBoxName));
    // Writes past the checks in add. A box entry is address to name, so this one has a bad key,
    // and the next has a valid address with an empty name.
    test::awaitTask(box->put("not-an-address", "Mallory"));
    test::awaitTask(box->put(addressOf(4), ""));

    AddressBookRepository reopened(store);
    test::awaitTask(reopened.init());
    EXPECT_EQ(reopened.contacts(), (std::vector<Contact>{{"Alice", alice}, {"Bobby", bob}}));
    EXPECT_EQ(reopened.nameOf(bob), "Bobby");
    EXPECT_EQ(reopened.nameOf(carol), std::nullopt);
}

// Every refused change names its reason and leaves the book as it was.
TEST(AddressBookRepository, RefusesBadInputWithAClearText) {
    // Built without a store and used without init, unlike the books in the test above.
    AddressBookRepository book;
    const std::string alice = addressOf(1), bob = addressOf(2);
    test::awaitTask(book.add("Alice", alice));
    test::awaitTask(book.add("Bob", bob));

    struct Case {
        const char* what;
        // A function rather than a task, so a change runs when the loop reaches its row and not
        // while the table is being built.
        std::function<QCoro::Task<>()> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"bad checksum", [&] { return book.add("Carol", withBadChecksum(addressOf(3))); },
         "not a valid Lirma address"},
        {"validator address",
         [&] { return book.add("Val", AddressService::toValoperAddress(addressOf(3))); },
         "not a valid Lirma address"},
        {"no address", [&] { return book.add("Carol", "  "); }, "Enter the contact's address"},
        {"repeated name", [&] { return book.add("ALICE", addressOf(3)); }, "already exists"},
        {"repeated address", [&] { return book.add("Carol", alice); },
         "already saved as \"Alice\""},
        {"empty name", [&] { return book.add(" \t", addressOf(3)); }, "Enter a name"},
        {"long name", [&] { return book.add(std::string(65, 'x'), addressOf(3)); }, "too long"},
        {"line break", [&] { return book.add("Ca\nrol", addressOf(3)); }, "line breaks"},
        {"direction override", [&] { return book.add("Ca\u202Erol", addressOf(3)); },
         "invisible formatting"},
        {"zero-width joiner on rename", [&] { return book.rename(alice, "Al\u200Dice"); },
         "invisible formatting"},
        {"rename onto another", [&] { return book.rename(bob, "alice"); }, "already exists"},
        {"rename unknown", [&] { return book.rename(addressOf(3), "Carol"); },
         "not in the address"},
        {"remove unknown", [&] { return book.remove(addressOf(3)); }, "not in the address"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(refusal(c.change()).find(c.expected), std::string::npos) << c.what;
    }
    // One comparison after the loop covers the whole table, since the rows share this book: a
    // single change that slipped through would show up here.
    EXPECT_EQ(book.contacts(), (std::vector<Contact>{{"Alice", alice}, {"Bob", bob}}));
    // 64 characters of more than one byte each still fit; a contact may keep its own name.
    std::string longName;
    // "é" takes two bytes in UTF-8, so the name is 64 characters but 128 bytes. With 65 plain
    // letters refused above, this pins the limit to characters rather than bytes.
    for (int i = 0; i < 64; ++i) longName += "é";
    test::awaitTask(book.add(longName, addressOf(3)));
    // Names that differ only in case count as repeats, as the "ALICE" row shows, so rename has to
    // leave the contact itself out of that comparison.
    test::awaitTask(book.rename(alice, "alice"));
    EXPECT_EQ(book.nameOf(alice), "alice");
}

}  // namespace
}  // namespace lirma
