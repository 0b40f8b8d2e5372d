#pragma once

// The steps that run before the first window: open both boxes, read the wallets, bring the
// wallet records in line with the secure store (a phrase without a record, left by another
// install of the wallet, a lost data folder or a process killed while adding or deleting a
// wallet, gets its record back; a phrase is never deleted here), ask the secure store for a
// PIN and choose the first route. One task, every step awaited in order. A
// failure is never swallowed: `runStartup` hands back its text so the shell can show it and
// exit with a non-zero status.

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/repositories/address_book_repository.h"
#include "data/repositories/box_store.h"
#include "data/repositories/node_repository.h"
#include "data/repositories/preferences_repository.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/secure_store_backend.h"

namespace lirma {

inline constexpr const char* kRouteOnboardingCreate = "/onboarding/create";
inline constexpr const char* kRouteAuthPin = "/auth/pin";
inline constexpr const char* kRouteHome = "/home";

// Without wallets the user always starts at wallet creation, even with a PIN set.
std::string firstRouteFor(bool hasWallets, bool pinSet);

struct StartupOptions {
    // Where the boxes live; empty means BoxStore::defaultFolder().
    std::string storeFolder;
    // The credential store for the PIN check; empty means the platform's.
    std::shared_ptr<SecureStoreBackend> secureStore;
};

struct StartupResult {
    std::shared_ptr<BoxStore> boxStore;
    // Open instances, to be handed to the providers: nothing else opens these boxes again.
    std::shared_ptr<WalletRepository> walletRepository;
    std::shared_ptr<NodeRepository> nodeRepository;
    std::shared_ptr<PreferencesRepository> preferencesRepository;
    std::shared_ptr<AddressBookRepository> addressBookRepository;
    std::string firstRoute;
    // What the check of the two stores against each other found and did: wallets whose record
    // was rebuilt from a phrase that had none in this data folder (the user is told once),
    // wallet records whose phrase is missing (kept and listed: the user may still know the
    // phrase, and the address still shows the balance), and the phrases an interrupted erase
    // after failed PINs took when it was finished.
    std::vector<WalletModel> restoredWallets;
    std::vector<std::string> walletsWithoutPhrase;
    std::vector<std::string> erasedPhrases;
};

struct StartupOutcome {
    std::optional<StartupResult> result;
    // The failure as the user sees it ("Exception: ..." for the wallet's own failures); set
    // exactly when `result` is empty.
    std::string errorText;
    // The failure was that no credential store answers at all: the user has to install or
    // start one, which the error window then says.
    bool credentialStoreMissing = false;
};

// Throws whatever failed (a box that cannot be opened, a wallet record that does not decode, an
// unreachable secure store).
QCoro::Task<StartupResult> startUp(StartupOptions options);
// The same sequence, with a failure turned into its text.
QCoro::Task<StartupOutcome> runStartup(StartupOptions options);

}  // namespace lirma
