#pragma once

// Named recipients, in the box "address_book": the key is the account address, the value the
// name the user gave it. Reads are immediate; writes complete once the change is on disk.
// Names and addresses are each unique; a name is compared without regard to ASCII case, so that
// "Alice" and "alice" never both appear in a list the user picks from.

#include "core/task.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lirma {

class Box;
class BoxStore;

struct Contact {
    std::string name;
    std::string address;
    bool operator==(const Contact&) const = default;
};

class AddressBookRepository {
public:
    static constexpr const char* kBoxName = "address_book";
    // Long enough for any real label, short enough to fit a history tile.
    static constexpr std::size_t kMaxNameLength = 64;

    // Kept in memory only, for runs without a store (tests of other parts).
    AddressBookRepository();
    explicit AddressBookRepository(std::shared_ptr<BoxStore> store);

    QCoro::Task<> init();

    // Every contact, ordered by name. A stored record that is not a valid entry (damaged, or
    // from a later version) is left in the box but not offered.
    std::vector<Contact> contacts() const;
    std::optional<std::string> nameOf(const std::string& address) const;

    // Each throws LirmaException with a text for the user: an empty, overlong or repeated name,
    // an address that is not a Lirma account address (a typing error breaks its checksum), an
    // address already saved, or one that is not in the book.
    QCoro::Task<> add(std::string name, std::string address);
    QCoro::Task<> rename(std::string address, std::string name);
    QCoro::Task<> remove(std::string address);

    // The trimmed name, or a LirmaException naming what is wrong with it.
    static std::string checkedName(const std::string& name);

private:
    std::map<std::string, std::string> entries() const;
    void ensureNameFree(const std::string& name, const std::string& exceptAddress) const;
    QCoro::Task<> put(std::string address, std::string name);

    std::shared_ptr<BoxStore> store_;
    std::shared_ptr<Box> box_;
    std::map<std::string, std::string> memory_;
};

}  // namespace lirma
