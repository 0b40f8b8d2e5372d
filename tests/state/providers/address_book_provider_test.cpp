/*
 * Takes one contact through add, a refused second add, rename and remove, checking the notifier,
 * the repository behind it and the number of notifications.
 */
#include "state/providers/address_book_provider.h"

#include <gtest/gtest.h>

#include "core/crypto/address_service.h"
#include "support/await_task.h"

namespace lirma {
namespace {

// Listeners see every accepted change; a refused change throws and publishes nothing.
TEST(AddressBookProvider, PublishesAcceptedChangesOnly) {
    ProviderContainer container;
    auto book = container.read(addressBookProvider);
    Bytes key(33, 7);
    key[0] = 0x03;
    const std::string address = AddressService::fromPublicKey(key);

    int published = 0;
    auto subscription = book->listen([&](const std::vector<Contact>&) { ++published; });
    test::awaitTask(book->add("Exchange", address));
    EXPECT_EQ(book->nameOf(address), "Exchange");
    // The name is new but the address is already in the book, and that is enough for a refusal.
    EXPECT_THROW(test::awaitTask(book->add("Other", address)), std::exception);
    EXPECT_EQ(published, 1);
    test::awaitTask(book->rename(address, "Exchange deposit"));
    EXPECT_EQ(container.read(addressBookRepositoryProvider)->nameOf(address), "Exchange deposit");
    test::awaitTask(book->remove(address));
    EXPECT_TRUE(book->state().empty());
    // Add, rename and remove make three; the refused add is not among them.
    EXPECT_EQ(published, 3);
}

}  // namespace
}  // namespace lirma
