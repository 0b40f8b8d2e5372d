#pragma once

// Making a wallet, from a new or an imported phrase to the stored wallet, without the screens:
// the new phrase, the word suggestions and the phrase check of the import, and the last step
// that stores the PIN (for the first wallet) and then the wallet.

#include <QString>
#include <QStringList>

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/secret.h"
#include "data/models/wallet_model.h"

namespace lirma {

class PinFlow;
class WalletsNotifier;

class CreateWalletFlow {
public:
    CreateWalletFlow(std::shared_ptr<PinFlow> pins, std::shared_ptr<WalletsNotifier> wallets);

    // A new 24-word phrase from the system's secure random generator.
    static SecretText newPhrase();
    // Up to `limit` words of the English word list that start with `prefix` (any case), in
    // list order.
    static QStringList suggestWords(const QString& prefix, int limit);
    // Whether the phrase is one the wallet can use (known words, right checksum).
    static bool isValidPhrase(std::string_view phrase);

    // Stores `newPin` first when one is given (the first wallet sets the PIN), then the wallet,
    // which becomes the active one. A failure throws; a PIN stored before a failed wallet stays.
    QCoro::Task<WalletModel> finish(std::string name, SecretText phrase,
                                    std::optional<SecretText> newPin);

private:
    std::shared_ptr<PinFlow> pins_;
    std::shared_ptr<WalletsNotifier> wallets_;
};

}  // namespace lirma
