#pragma once

// The operating system's credential store, reduced to what the wallet needs. Every operation is
// a task that completes when the store has answered; store failures (locked, denied, no service)
// are thrown as LirmaException with the platform's text.

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"

namespace lirma {

// No credential store answers at all (no Secret Service on the session bus, no keychain
// service), as opposed to one that refused or failed an operation.
class CredentialStoreUnavailable : public LirmaException {
public:
    using LirmaException::LirmaException;
};

class SecureStoreBackend {
public:
    virtual ~SecureStoreBackend() = default;

    virtual QCoro::Task<std::optional<std::string>> read(std::string key) = 0;
    virtual QCoro::Task<> write(std::string key, std::string value) = 0;
    // Deleting an absent key is not an error.
    virtual QCoro::Task<> remove(std::string key) = 0;
    // Removes every item this application keeps in the store, in one call.
    virtual QCoro::Task<> eraseAll() = 0;
    // The keys of every item this application keeps in the store; values are not read.
    virtual QCoro::Task<std::vector<std::string>> keys() = 0;
};

// The service name the application's items are kept under: "lirma-wallet", fixed, so that
// every build and version of the wallet finds the same phrases.
const std::string& secureStoreService();
// Test processes only (their shared entry point calls it before any store is made): a name of
// the process's own, so that what one test stores is never seen, or erased, by another test
// running at the same time against the same Secret Service.
void useSecureStoreServiceForTests(std::string service);

// The platform's store for this application, through QtKeychain (Secret Service or KWallet on
// Linux, Keychain on macOS, Credential Manager on Windows). `service` names the application's
// items; eraseAll removes exactly those. Items of earlier builds are moved into it.
std::shared_ptr<SecureStoreBackend> makePlatformSecureStoreBackend(std::string service);
// The same under secureStoreService().
std::shared_ptr<SecureStoreBackend> makePlatformSecureStoreBackend();

// The store of earlier builds: items written straight through libsecret under the schema
// "org.lirma.Wallet" with the attributes "service" and "key". Null where the build has no
// libsecret (then no earlier build wrote any).
std::shared_ptr<SecureStoreBackend> makeLegacySecretServiceBackend(std::string service);

}  // namespace lirma
