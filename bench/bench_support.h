// What several benchmark programs share: the median they report and the stored wallets of the
// start-up figures.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "data/models/wallet_model.h"
#include "data/repositories/box_store.h"
#include "data/repositories/wallet_repository.h"
#include "support/await_task.h"

namespace lirma::bench {

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `count` wallet records ("Wallet 1", ...) in a wallet store in `folder`, without phrases: what a
// start-up loads and the home screen lists.
inline void storeWallets(const std::string& folder, int count) {
    auto store = BoxStore::open(folder);
    WalletRepository wallets(store);
    test::awaitTask(wallets.init());
    for (int i = 0; i < count; ++i) {
        test::awaitTask(wallets.createWallet(
            WalletModel(std::to_string(1700000000000 + i), "Wallet " + std::to_string(i + 1),
                        "lirma1" + std::string(32, char('a' + i)) + "q8mz7e")));
    }
}

}  // namespace lirma::bench
