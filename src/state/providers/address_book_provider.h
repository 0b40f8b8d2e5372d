#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/task.h"

#include "data/repositories/address_book_repository.h"
#include "state/provider_container.h"

namespace lirma {

// The saved recipients as state: the address book screen changes them here; the send screen's
// picker and the history's names listen. A change is written to the store, then published; a
// refused or failed change is thrown to the caller (its text is for the user) and the published
// list stays.
class AddressBookNotifier : public StateNotifier<std::vector<Contact>> {
public:
    explicit AddressBookNotifier(std::shared_ptr<AddressBookRepository> repository);

    QCoro::Task<> add(std::string name, std::string address);
    QCoro::Task<> rename(std::string address, std::string name);
    QCoro::Task<> remove(std::string address);

    // The saved name of an address in the published list.
    std::optional<std::string> nameOf(const std::string& address) const;

private:
    void publish();

    std::shared_ptr<AddressBookRepository> repository_;
};

// The opened store of the run; by default one kept in memory only.
extern const Provider<AddressBookRepository> addressBookRepositoryProvider;
extern const Provider<AddressBookNotifier> addressBookProvider;

}  // namespace lirma
