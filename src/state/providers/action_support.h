// Pieces every transaction holder shares: reading the signing phrase and forgetting it again.
#pragma once

#include <QCoreApplication>
#include "core/task.h"

#include <memory>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "core/errors.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

// The failure's text when a wallet's seed phrase is not in the store (the transfer screen shows it
// as it is); also how that failure is recognised.
inline std::string missingPhraseText() {
    return QCoreApplication::translate("Wallets", "Mnemonic not found").toStdString();
}

// The wallet's seed phrase; fails with missingPhraseText() when the store has none.
inline QCoro::Task<std::string> requirePhrase(std::shared_ptr<SecureStorageService> storage,
                                              std::string walletId) {
    std::optional<std::string> phrase = co_await storage->getMnemonic(walletId);
    if (!phrase) throw LirmaException(missingPhraseText());
    std::string out = std::move(*phrase);
    secureWipe(*phrase);
    co_return out;
}

// Overwrites a phrase when the holder's operation ends, however it ends.
class PhraseWipe {
public:
    explicit PhraseWipe(std::string& phrase) : phrase_(phrase) {}
    PhraseWipe(const PhraseWipe&) = delete;
    PhraseWipe& operator=(const PhraseWipe&) = delete;
    ~PhraseWipe() { secureWipe(phrase_); }

private:
    std::string& phrase_;
};

// Applies the copy rules shared by the action states: a given value replaces the field, an
// absent one keeps it, and a clear flag empties the field whatever was given.
template <typename T>
void applyChange(std::optional<T>& field, const std::optional<T>& given, bool clear) {
    if (given) field = given;
    if (clear) field.reset();
}

}  // namespace lirma
