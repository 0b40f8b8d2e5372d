#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/services/secure_store_backend.h"

namespace lirma {

// The operating system's credential store through QtKeychain: the Secret Service or KWallet on
// Linux, the Keychain on macOS, the Credential Manager on Windows. Items are found by the
// application's service name and the key, as before.
//
// QtKeychain cannot list a service's items, so the backend keeps their names in one item of its
// own (the index, written before an item and tidied after a delete, so that no item is ever
// left out of it). `keys` reads the index; `eraseAll` deletes every name in it and every name
// in `knownKeys` (the fixed names of the application's items), then the index.
//
// Items an earlier build wrote straight through libsecret (`legacy`, absent where libsecret is
// not available) are moved here before the first operation of each process: copied, then
// deleted from the old place, so a process killed half way copies them again next time.
class KeychainSecureStoreBackend : public SecureStoreBackend {
public:
    KeychainSecureStoreBackend(std::string service, std::vector<std::string> knownKeys,
                               std::shared_ptr<SecureStoreBackend> legacy);

    QCoro::Task<std::optional<std::string>> read(std::string key) override;
    QCoro::Task<> write(std::string key, std::string value) override;
    QCoro::Task<> remove(std::string key) override;
    QCoro::Task<> eraseAll() override;
    QCoro::Task<std::vector<std::string>> keys() override;

    // The item that holds the other items' names.
    static constexpr const char* kIndexKey = "item_index";

private:
    QCoro::Task<> moveLegacyItems();
    QCoro::Task<std::set<std::string>> readIndex();
    QCoro::Task<> writeIndex(std::set<std::string> names);
    QCoro::Task<> putItem(std::string key, std::string value);

    std::string service_;
    std::vector<std::string> knownKeys_;
    std::shared_ptr<SecureStoreBackend> legacy_;
};

}  // namespace lirma
