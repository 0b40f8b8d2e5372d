/*
 * Carries out the wallet screen's actions through WalletsNotifier, which does the storing. Each
 * coroutine copies the shared pointer first, so the notifier outlives a suspension even if this
 * flow does not.
 */
#include "state/flows/manage_wallet_flow.h"

#include <QString>

#include <algorithm>
#include <optional>

#include "state/providers/wallet_provider.h"

namespace lirma {

ManageWalletFlow::ManageWalletFlow(std::shared_ptr<WalletsNotifier> wallets)
    : wallets_(std::move(wallets)) {}

QCoro::Task<std::vector<SecretText>> ManageWalletFlow::seedWords(std::string walletId) {
    auto wallets = wallets_;
    std::optional<std::string> fetched = co_await wallets->getMnemonic(std::move(walletId));
    std::vector<SecretText> words;
    if (!fetched) co_return words;
    const SecretText phrase(*fetched);  // the fetched copy is wiped as it is taken
    const std::string_view text = phrase.view();
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further space `find` gives npos, which `min` turns into the text's end. For
        // "ab cd" the first pass takes 0 to 2, the second 3 to 5, and start becomes 6, past the
        // size of 5, which ends the loop.
        const std::size_t space = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, space - start));
        start = space + 1;
    }
    co_return words;
}

QCoro::Task<bool> ManageWalletFlow::rename(std::string walletId, std::string name) {
    auto wallets = wallets_;
    // White space around the name is dropped as Qt sees it (any Unicode space).
    std::string clean = QString::fromStdString(name).trimmed().toStdString();
    if (clean.empty()) co_return false;
    co_await wallets->renameWallet(std::move(walletId), std::move(clean));
    co_return true;
}

QCoro::Task<> ManageWalletFlow::remove(std::string walletId) {
    auto wallets = wallets_;
    co_await wallets->deleteWallet(std::move(walletId));
}

}  // namespace lirma
