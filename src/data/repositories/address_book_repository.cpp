/*
 * Keeps contacts as address-to-name pairs, in a box when there is a store and in a plain map
 * otherwise. Reads go through entries(), which leaves out invalid stored records, so the
 * uniqueness checks see just what the user sees. Adding and renaming first clean the name, then
 * check it against those entries, and write through put() last, so a refused change leaves nothing
 * behind. With a store, init() must have finished before contacts are read or changed; until then
 * these calls throw.
 */
#include "data/repositories/address_book_repository.h"

#include <QChar>
#include <QCoreApplication>
#include <QString>
#include <algorithm>

#include "core/crypto/address_service.h"
#include "core/errors.h"
#include "data/repositories/box_store.h"

namespace lirma {

namespace {

// The refusals reach the address book screen as the failures' messages.
std::string refusal(const QString& text) { return text.toStdString(); }

// Strips only spaces, tabs, carriage returns and line feeds: " Ann \n" becomes "Ann". Text made up
// of nothing else becomes empty, which the callers refuse.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Bytes of a multi-byte UTF-8 character are 0x80 or above and pass unchanged, so the text stays
// valid. It also means "É" and "é" count as different names.
std::string foldedCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return text;
}

// Counts code points, as the user counts characters; the text is UTF-8.
std::size_t characterCount(const std::string& text) {
    // Skips continuation bytes, which have the form 10xxxxxx: "é" is stored as 0xC3 0xA9 and
    // counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// Looser than checkedName: a stored name over the length limit is still offered, so the contact
// stays visible and can be renamed.
bool storedEntryValid(const std::string& address, const std::string& name) {
    return AddressService::validate(address) && !name.empty();
}

}  // namespace

AddressBookRepository::AddressBookRepository() = default;

AddressBookRepository::AddressBookRepository(std::shared_ptr<BoxStore> store)
    : store_(std::move(store)) {
    // A null store would otherwise select the in-memory mode, and contacts would be lost at exit
    // without any error.
    if (!store_) throw LirmaException("No local store for the address book");
}

QCoro::Task<> AddressBookRepository::init() {
    if (!store_) co_return;
    // The local copy keeps the store alive while the box opens. The repository itself must also
    // outlive this task, because box_ is assigned after the wait.
    auto store = store_;
    box_ = co_await store->openBox(kBoxName);
}

std::map<std::string, std::string> AddressBookRepository::entries() const {
    if (!store_) return memory_;
    if (!box_) throw LirmaException("The address book is not open");
    std::map<std::string, std::string> result;
    for (const auto& address : box_->keys()) {
        auto name = box_->get(address);
        if (name && storedEntryValid(address, *name)) result[address] = *name;
    }
    return result;
}

std::vector<Contact> AddressBookRepository::contacts() const {
    std::vector<Contact> result;
    for (auto& [address, name] : entries()) result.push_back({name, address});
    // Entries arrive in address order and the stable sort keeps that order for equal names.
    // Comparison is by byte, so "Émile" comes after "Zoe": 0xC3 is greater than 'z' (0x7A).
    std::stable_sort(result.begin(), result.end(), [](const Contact& a, const Contact& b) {
        return foldedCase(a.name) < foldedCase(b.name);
    });
    return result;
}

std::optional<std::string> AddressBookRepository::nameOf(const std::string& address) const {
    auto all = entries();
    auto it = all.find(address);
    if (it == all.end()) return std::nullopt;
    return it->second;
}

std::string AddressBookRepository::checkedName(const std::string& name) {
    // Trimming comes before the other checks, so "Ann\n" is accepted as "Ann" while "An\nn" is
    // refused, and blanks at the ends do not count towards the length.
    std::string clean = trimmed(name);
    if (clean.empty())
        throw LirmaException(
            refusal(QCoreApplication::translate("AddressBook", "Enter a name for the contact.")));
    if (characterCount(clean) > kMaxNameLength) {
        throw LirmaException(
            refusal(QCoreApplication::translate("AddressBook",
                                                "The name is too long: at most %1 characters.")
                        .arg(kMaxNameLength)));
    }
    if (std::any_of(clean.begin(), clean.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        throw LirmaException(refusal(QCoreApplication::translate(
            "AddressBook", "The name cannot contain line breaks or control characters.")));
    }
    // Invisible formatting (direction overrides, zero-width marks) would let one name pass for
    // another on screen, so it is refused rather than stored.
    const QList<uint> points = QString::fromStdString(clean).toUcs4();
    // The byte check above cannot see the control characters U+0080 to U+009F, since UTF-8 writes
    // them as two bytes of 0x80 or more. They are therefore tested here as code points.
    if (std::any_of(points.begin(), points.end(), [](uint point) {
            return (point >= 0x80 && point <= 0x9F) ||
                   QChar::category(point) == QChar::Other_Format;
        })) {
        throw LirmaException(refusal(QCoreApplication::translate(
            "AddressBook", "The name cannot contain invisible formatting characters.")));
    }
    return clean;
}

// Renaming exempts the contact's own address, so "alice" can become "Alice" without clashing with
// itself; adding has no contact to exempt.
void AddressBookRepository::ensureNameFree(const std::string& name,
                                           const std::string& exceptAddress) const {
    const std::string folded = foldedCase(name);
    for (auto& [address, existing] : entries()) {
        if (address != exceptAddress && foldedCase(existing) == folded) {
            throw LirmaException(refusal(
                QCoreApplication::translate("AddressBook", "A contact named \"%1\" already exists.")
                    .arg(QString::fromStdString(existing))));
        }
    }
}

QCoro::Task<> AddressBookRepository::put(std::string address, std::string name) {
    if (!store_) {
        memory_[std::move(address)] = std::move(name);
        co_return;
    }
    if (!box_) throw LirmaException("The address book is not open");
    // Holds the box for the length of the write, even if the repository is destroyed meanwhile.
    auto box = box_;
    co_await box->put(std::move(address), std::move(name));
}

QCoro::Task<> AddressBookRepository::add(std::string name, std::string address) {
    const std::string cleanName = checkedName(name);
    const std::string cleanAddress = trimmed(address);
    if (cleanAddress.empty())
        throw LirmaException(
            refusal(QCoreApplication::translate("AddressBook", "Enter the contact's address.")));
    if (!AddressService::validate(cleanAddress)) {
        throw LirmaException(refusal(QCoreApplication::translate(
            "AddressBook",
            "This is not a valid Lirma address: check it for a typing error (its checksum does "
            "not match, or it is not a lirma1... account address).")));
    }
    // put() replaces the value of an existing key, so without this check adding a known address
    // would silently rename its contact.
    if (auto existing = nameOf(cleanAddress)) {
        throw LirmaException(refusal(
            QCoreApplication::translate("AddressBook", "This address is already saved as \"%1\".")
                .arg(QString::fromStdString(*existing))));
    }
    ensureNameFree(cleanName, {});
    // Nothing is awaited between the checks and this write, so no other coroutine on the same
    // thread can take the name or address in between. An await added above would break that.
    co_await put(cleanAddress, cleanName);
}

QCoro::Task<> AddressBookRepository::rename(std::string address, std::string name) {
    const std::string cleanName = checkedName(name);
    // The address is looked up exactly as given, without trimming, so callers should pass it as
    // contacts() returned it.
    if (!nameOf(address))
        throw LirmaException(refusal(QCoreApplication::translate(
            "AddressBook", "This address is not in the address book.")));
    ensureNameFree(cleanName, address);
    co_await put(address, cleanName);
}

QCoro::Task<> AddressBookRepository::remove(std::string address) {
    // This lookup also throws when the box is not open, which is why box_ can be used below
    // without a test of its own.
    if (!nameOf(address))
        throw LirmaException(refusal(QCoreApplication::translate(
            "AddressBook", "This address is not in the address book.")));
    if (!store_) {
        memory_.erase(address);
        co_return;
    }
    auto box = box_;
    co_await box->remove(std::move(address));
}

}  // namespace lirma
