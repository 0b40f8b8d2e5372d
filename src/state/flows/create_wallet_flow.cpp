/*
 * Supports the screens that make a wallet: phrases are generated and checked by MnemonicService,
 * and typed prefixes are matched against a cached word list. The last step hands the PIN to
 * PinFlow and the wallet to WalletsNotifier.
 */
#include "state/flows/create_wallet_flow.h"

#include "core/crypto/bip39_wordlist.h"
#include "core/crypto/mnemonic_service.h"
#include "state/flows/pin_flow.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

const QStringList& wordList() {
    // Converted once, on the first call, and then shared by later lookups.
    static const QStringList words = [] {
        QStringList out;
        for (std::string_view word : bip39EnglishWords())
            out << QString::fromUtf8(word.data(), qsizetype(word.size()));
        return out;
    }();
    return words;
}

}  // namespace

CreateWalletFlow::CreateWalletFlow(std::shared_ptr<PinFlow> pins,
                                   std::shared_ptr<WalletsNotifier> wallets)
    : pins_(std::move(pins)), wallets_(std::move(wallets)) {}

SecretText CreateWalletFlow::newPhrase() { return SecretText(MnemonicService::generate()); }

QStringList CreateWalletFlow::suggestWords(const QString& prefix, int limit) {
    QStringList out;
    // Only the prefix is lowered, as the list is matched as it stands; an empty prefix yields the
    // first words.
    const QString lower = prefix.toLower();
    for (const QString& word : wordList()) {
        if (word.startsWith(lower)) {
            out << word;
            if (out.size() == limit) break;
        }
    }
    return out;
}

bool CreateWalletFlow::isValidPhrase(std::string_view phrase) {
    return MnemonicService::validate(phrase);
}

QCoro::Task<WalletModel> CreateWalletFlow::finish(std::string name, SecretText phrase,
                                                  std::optional<SecretText> newPin) {
    auto pins = pins_;
    auto wallets = wallets_;
    // If storing the PIN throws, the import below never starts.
    if (newPin) co_await pins->createPin(std::move(*newPin));
    co_return co_await wallets->importWallet(std::move(name), phrase.copy());
}

}  // namespace lirma
