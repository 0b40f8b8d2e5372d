#pragma once

// What the wallet screen does to a stored wallet, without the screen: show its recovery phrase
// word by word, rename it and delete it. Asking the user (dialogs, the PIN) stays with the
// screen; these run once the user has agreed.

#include "core/task.h"

#include <memory>
#include <string>
#include <vector>

#include "core/secret.h"

namespace lirma {

class WalletsNotifier;

class ManageWalletFlow {
public:
    explicit ManageWalletFlow(std::shared_ptr<WalletsNotifier> wallets);

    // The words of the wallet's phrase in order, each in secret memory; none when the device
    // holds no phrase for it. Only the caller's copy remains.
    QCoro::Task<std::vector<SecretText>> seedWords(std::string walletId);
    // Stores the name without its surrounding spaces. False, and nothing stored, for a name
    // that is empty once trimmed; a store that refuses the write throws.
    QCoro::Task<bool> rename(std::string walletId, std::string name);
    // Removes the wallet and its phrase; a failure throws and leaves the wallet whole.
    QCoro::Task<> remove(std::string walletId);

private:
    std::shared_ptr<WalletsNotifier> wallets_;
};

}  // namespace lirma
