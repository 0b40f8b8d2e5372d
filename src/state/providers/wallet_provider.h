#pragma once

#include <QString>
#include "core/task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/models/wallet_model.h"
#include "state/provider_container.h"

namespace lirma {

class WalletRepository;
class SecureStorageService;

// The wallet list, oldest first, as the repository last returned it. Every change publishes,
// even when the records are the same, so that the active wallet is derived again.
class WalletsNotifier : public StateNotifier<std::vector<WalletModel>> {
public:
    // Milliseconds since the Unix epoch; wallet ids are made from it.
    using Clock = std::function<std::int64_t()>;

    WalletsNotifier(std::shared_ptr<WalletRepository> repository,
                    std::shared_ptr<SecureStorageService> storage, Clock clock = {});

    void load();
    // Validates the phrase ("Invalid mnemonic"), stores the phrase and then the record, makes the
    // new wallet active and publishes. No wallet is ever left without its phrase: a failed record
    // write takes the phrase out again, and a process killed in between leaves only the phrase
    // (the next start rebuilds the record from it).
    // Two wallets made within one millisecond get consecutive ids instead of one replacing the
    // other.
    QCoro::Task<WalletModel> importWallet(std::string name, std::string phrase);
    // Removes the record, then the phrase (a kill in between leaves only the phrase behind, and
    // the next start restores the wallet from it).
    // When the phrase cannot be removed the record is put back (and made active again if it
    // was) and the failure is passed on: the wallet is then still whole on the device.
    QCoro::Task<> deleteWallet(std::string id);
    QCoro::Task<> renameWallet(std::string id, std::string name);
    void setActive(std::string id);
    QCoro::Task<std::optional<std::string>> getMnemonic(std::string id);

    const std::shared_ptr<WalletRepository>& repository() const { return repository_; }

private:
    std::shared_ptr<WalletRepository> repository_;
    std::shared_ptr<SecureStorageService> storage_;
    Clock clock_;
    std::shared_ptr<std::set<std::string>> reservedIds_ = std::make_shared<std::set<std::string>>();
};

// Start-up replaces this with the repository whose box it opened; the default only fails.
extern const Provider<WalletRepository> walletRepositoryProvider;
extern const Provider<SecureStorageService> secureStorageProvider;
extern const Provider<WalletsNotifier> walletsProvider;
// What the start-up check of the wallet records against the secure store found, for the
// screens: the wallets whose record was rebuilt from their phrase (home tells the user once,
// then empties the list) and the ids of wallets whose phrase is missing. Start-up fills it;
// by default it is empty.
struct WalletStoreCheck {
    std::vector<WalletModel> restored;
    std::set<std::string> withoutPhrase;
};
extern const Provider<ValueNotifier<WalletStoreCheck>> walletStoreCheckProvider;
// The text a wallet without its phrase shows on its card and its detail screen.
QString missingPhraseNote();

// The active wallet, or nothing: the stored active id among the listed wallets (the oldest
// wallet when no id is stored). Recomputed whenever the wallet list publishes; publishes only
// when the active wallet record changes.
extern const Provider<ValueNotifier<std::optional<WalletModel>>> activeWalletProvider;

// The active wallet of a list, given the stored active id.
std::optional<WalletModel> pickActiveWallet(const std::vector<WalletModel>& wallets,
                                            const std::optional<std::string>& activeId);

}  // namespace lirma
