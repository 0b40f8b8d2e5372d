#pragma once

// Reads are immediate and synchronous (the box is held in memory); writes return tasks that
// complete once the change is on disk.

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/wallet_model.h"

namespace lirma {

class Box;
class BoxStore;

// The wallet records and the active wallet id, in the box "wallets". Seed phrases never enter
// this box.
class WalletRepository {
public:
    static constexpr const char* kBoxName = "wallets";
    static constexpr const char* kActiveWalletKey = "active_wallet_id";

    explicit WalletRepository(std::shared_ptr<BoxStore> store);

    // Opens the box; every other operation throws LirmaException until it has completed.
    QCoro::Task<> init();
    bool isOpen() const { return box_ != nullptr; }
    // The database the box lives in, for the boxes kept beside it.
    const std::shared_ptr<BoxStore>& store() const { return store_; }

    // Oldest first. A record that does not decode fails the whole read.
    std::vector<WalletModel> getWallets() const;
    std::optional<WalletModel> getWallet(const std::string& id) const;
    std::optional<std::string> getActiveWalletId() const;

    // Stores the record under its id; the first record of an empty box also becomes active.
    QCoro::Task<> createWallet(WalletModel wallet);
    QCoro::Task<> setActiveWallet(std::string id);
    QCoro::Task<> renameWallet(std::string id, std::string name);
    // When the deleted wallet was active, the oldest remaining one becomes active (or the active
    // id goes when none remains).
    QCoro::Task<> deleteWallet(std::string id);
    QCoro::Task<> clearAll();

private:
    std::shared_ptr<Box> openBox() const;

    std::shared_ptr<BoxStore> store_;
    std::shared_ptr<Box> box_;
};

}  // namespace lirma
