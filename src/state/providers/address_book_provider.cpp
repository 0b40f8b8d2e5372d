/*
 * Keeps a published copy of the repository's contacts. Each change goes to the repository first,
 * and the whole list is then read back and published, so the state is not edited in place. An
 * exception from the repository skips the publishing and reaches whoever awaits the task.
 */
#include "state/providers/address_book_provider.h"

namespace lirma {

AddressBookNotifier::AddressBookNotifier(std::shared_ptr<AddressBookRepository> repository)
    : StateNotifier(repository->contacts()), repository_(std::move(repository)) {}

void AddressBookNotifier::publish() { setState(repository_->contacts()); }

// The holder may be gone by the time the repository answers. The local pointer keeps the
// repository alive across the wait, and the token, taken before it, tells whether members may
// still be touched.
QCoro::Task<> AddressBookNotifier::add(std::string name, std::string address) {
    auto repository = repository_;
    const AliveToken alive = aliveToken();
    co_await repository->add(std::move(name), std::move(address));
    if (alive.alive()) publish();
}

QCoro::Task<> AddressBookNotifier::rename(std::string address, std::string name) {
    auto repository = repository_;
    const AliveToken alive = aliveToken();
    co_await repository->rename(std::move(address), std::move(name));
    if (alive.alive()) publish();
}

QCoro::Task<> AddressBookNotifier::remove(std::string address) {
    auto repository = repository_;
    const AliveToken alive = aliveToken();
    co_await repository->remove(std::move(address));
    if (alive.alive()) publish();
}

// Compares the address exactly, character for character, and returns an empty optional when no
// contact matches.
std::optional<std::string> AddressBookNotifier::nameOf(const std::string& address) const {
    for (const auto& contact : state()) {
        if (contact.address == address) return contact.name;
    }
    return std::nullopt;
}

const Provider<AddressBookRepository> addressBookRepositoryProvider{
    "addressBookRepositoryProvider",
    [](Ref&) { return std::make_shared<AddressBookRepository>(); }};

const Provider<AddressBookNotifier> addressBookProvider{
    "addressBookProvider", [](Ref& ref) {
        return std::make_shared<AddressBookNotifier>(ref.read(addressBookRepositoryProvider));
    }};

}  // namespace lirma
