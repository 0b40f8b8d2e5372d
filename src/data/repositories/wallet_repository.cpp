/*
 * Stores wallets as JSON records keyed by id, next to one extra entry that names the active
 * wallet. After init has opened the box, reads decode from it on each call, so no second copy of
 * the list has to be kept in step. Creating and deleting a wallet also adjust the active entry, as
 * a further write after the record's own.
 */
#include "data/repositories/wallet_repository.h"

#include <algorithm>

#include "core/errors.h"
#include "data/repositories/box_store.h"

namespace lirma {

namespace {

std::vector<WalletModel> readWallets(const Box& box) {
    std::vector<WalletModel> wallets;
    for (const auto& key : box.keys()) {
        // This entry holds a bare id, not a wallet record, so it must not reach the decoder.
        if (key == WalletRepository::kActiveWalletKey) continue;
        auto value = box.get(key);
        if (!value) continue;
        wallets.push_back(WalletModel::fromJsonText(*value));
    }
    // Keys arrive in key order, and the stable sort keeps that order for wallets with equal
    // creation times.
    std::stable_sort(
        wallets.begin(), wallets.end(),
        [](const WalletModel& a, const WalletModel& b) { return a.createdAt() < b.createdAt(); });
    return wallets;
}

}  // namespace

WalletRepository::WalletRepository(std::shared_ptr<BoxStore> store) : store_(std::move(store)) {}

QCoro::Task<> WalletRepository::init() {
    if (!store_) throw LirmaException("No local store for the wallets");
    auto store = store_;
    box_ = co_await store->openBox(kBoxName);
}

std::shared_ptr<Box> WalletRepository::openBox() const {
    if (!box_) throw LirmaException("The wallet store is not open");
    return box_;
}

std::vector<WalletModel> WalletRepository::getWallets() const { return readWallets(*openBox()); }

std::optional<WalletModel> WalletRepository::getWallet(const std::string& id) const {
    auto value = openBox()->get(id);
    if (!value) return std::nullopt;
    return WalletModel::fromJsonText(*value);
}

std::optional<std::string> WalletRepository::getActiveWalletId() const {
    return openBox()->get(kActiveWalletKey);
}

// The tasks below keep their own reference to the box so they never touch `this` after a wait.

QCoro::Task<> WalletRepository::createWallet(WalletModel wallet) {
    auto box = openBox();
    co_await box->put(wallet.id(), wallet.toJsonText());
    // The length counts the active id entry too. The first wallet in an empty box makes it 1 and
    // becomes active; a second one makes it 3, so the active wallet stays.
    if (box->length() == 1) co_await box->put(kActiveWalletKey, wallet.id());
}

QCoro::Task<> WalletRepository::setActiveWallet(std::string id) {
    auto box = openBox();
    co_await box->put(kActiveWalletKey, std::move(id));
}

QCoro::Task<> WalletRepository::renameWallet(std::string id, std::string name) {
    auto box = openBox();
    auto value = box->get(id);
    // An unknown id ends the task quietly, without a write or an error.
    if (!value) co_return;
    auto renamed = WalletModel::fromJsonText(*value).copyWith(std::move(name));
    co_await box->put(id, renamed.toJsonText());
}

QCoro::Task<> WalletRepository::deleteWallet(std::string id) {
    auto box = openBox();
    // The record goes first so that the list read below cannot offer the deleted wallet as the
    // next active one.
    co_await box->remove(id);
    // With no active id stored, the empty optional differs from any id and nothing more is done.
    if (box->get(kActiveWalletKey) != id) co_return;
    auto remaining = readWallets(*box);
    if (remaining.empty()) {
        co_await box->remove(kActiveWalletKey);
    } else {
        co_await box->put(kActiveWalletKey, remaining.front().id());
    }
}

QCoro::Task<> WalletRepository::clearAll() {
    auto box = openBox();
    // The active id lives in the same box, so it goes together with the records.
    co_await box->clear();
}

}  // namespace lirma
