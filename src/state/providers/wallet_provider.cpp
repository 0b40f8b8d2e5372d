#include "state/providers/wallet_provider.h"

#include <QCoreApplication>
#include <QDateTime>

#include <exception>

#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/detached_task.h"
#include "core/errors.h"
#include "core/log_categories.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

WalletsNotifier::WalletsNotifier(std::shared_ptr<WalletRepository> repository,
                                 std::shared_ptr<SecureStorageService> storage, Clock clock)
    : StateNotifier({}),
      repository_(std::move(repository)),
      storage_(std::move(storage)),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void WalletsNotifier::load() { setState(repository_->getWallets()); }

QCoro::Task<WalletModel> WalletsNotifier::importWallet(std::string name, std::string phrase) {
    // This operation's copy of the phrase lives in secret memory and goes with the operation,
    // whichever way it ends; the caller keeps its own (a screen may offer to try again).
    const SecretText secret(std::move(phrase));
    if (!MnemonicService::validate(secret))
        throw LirmaException(
            QCoreApplication::translate("Wallets", "Invalid mnemonic").toStdString());
    const std::string address = AddressService::fromMnemonic(secret);
    const auto token = aliveToken();
    auto repository = repository_;
    auto storage = storage_;

    // An id is taken once its record is stored, or while another import is writing its phrase.
    auto reserved = reservedIds_;
    std::int64_t millis = clock_();
    while (repository->getWallet(std::to_string(millis)) ||
           reserved->count(std::to_string(millis))) {
        ++millis;
    }
    WalletModel record(std::to_string(millis), name, address);
    reserved->insert(record.id());
    struct Release {
        std::shared_ptr<std::set<std::string>> ids;
        std::string id;
        ~Release() { ids->erase(id); }
    } release{reserved, record.id()};

    // The phrase goes first: a process that dies between the two writes leaves at worst a phrase
    // without a record, never a wallet that cannot sign or show its phrase.
    co_await storage->saveMnemonic(record.id(), secret.copy());
    std::exception_ptr recordFailure;
    try {
        co_await repository->createWallet(record);
    } catch (...) {
        recordFailure = std::current_exception();
    }
    if (recordFailure) {
        try {
            co_await storage->deleteMnemonic(record.id());
        } catch (...) {
            // The record failure is what the caller must see; this one goes to the log.
            qCWarning(lcState) << "removing the phrase of an unsaved wallet failed:"
                               << errorText(std::current_exception()).c_str();
        }
        std::rethrow_exception(recordFailure);
    }
    co_await repository->setActiveWallet(record.id());
    if (token.alive()) load();
    co_return record;
}

QCoro::Task<> WalletsNotifier::deleteWallet(std::string id) {
    const auto token = aliveToken();
    auto repository = repository_;
    auto storage = storage_;
    // The record goes first, for the same reason as in importWallet.
    std::optional<WalletModel> record;
    for (const WalletModel& w : state()) {
        if (w.id() == id) record = w;
    }
    const std::optional<WalletModel> active =
        pickActiveWallet(state(), repository->getActiveWalletId());
    const bool wasActive = active && active->id() == id;
    co_await repository->deleteWallet(id);
    std::exception_ptr failure;
    try {
        co_await storage->deleteWallet(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The phrase is still on the device: the wallet stays as it was, so that the user sees
        // it and can try again, instead of a phrase left behind without its record.
        try {
            if (record) {
                co_await repository->createWallet(*record);
                if (wasActive) co_await repository->setActiveWallet(id);
            }
        } catch (...) {
            qCWarning(lcState) << "putting back the record of an undeleted wallet failed:"
                               << errorText(std::current_exception()).c_str();
        }
        if (token.alive()) load();
        std::rethrow_exception(failure);
    }
    if (token.alive()) load();
}

QCoro::Task<> WalletsNotifier::renameWallet(std::string id, std::string name) {
    const auto token = aliveToken();
    co_await repository_->renameWallet(id, name);
    if (token.alive()) load();
}

void WalletsNotifier::setActive(std::string id) {
    // Started and not awaited: the box reflects the write at once; a failed write is logged.
    startDetached(nullptr, repository_->setActiveWallet(id), lcState(),
                  "storing the active wallet");
    setState(state());
}

QCoro::Task<std::optional<std::string>> WalletsNotifier::getMnemonic(std::string id) {
    auto storage = storage_;
    co_return co_await storage->getMnemonic(id);
}

std::optional<WalletModel> pickActiveWallet(const std::vector<WalletModel>& wallets,
                                            const std::optional<std::string>& activeId) {
    if (!activeId) {
        if (wallets.empty()) return std::nullopt;
        return wallets.front();
    }
    for (const auto& w : wallets) {
        if (w.id() == *activeId) return w;
    }
    return std::nullopt;
}

const Provider<WalletRepository> walletRepositoryProvider{
    "walletRepositoryProvider", [](Ref&) -> std::shared_ptr<WalletRepository> {
        throw LirmaException("The wallet store has not been opened");
    }};

const Provider<SecureStorageService> secureStorageProvider{
    "secureStorageProvider", [](Ref&) { return std::make_shared<SecureStorageService>(); }};

const Provider<WalletsNotifier> walletsProvider{"walletsProvider", [](Ref& ref) {
                                                    return std::make_shared<WalletsNotifier>(
                                                        ref.read(walletRepositoryProvider),
                                                        ref.read(secureStorageProvider));
                                                }};

const Provider<ValueNotifier<WalletStoreCheck>> walletStoreCheckProvider{
    "walletStoreCheckProvider",
    [](Ref&) { return std::make_shared<ValueNotifier<WalletStoreCheck>>(WalletStoreCheck{}); }};

QString missingPhraseNote() {
    return QCoreApplication::translate(
        "Wallets",
        "Seed phrase not found in the credential store: import it again to use this wallet");
}

const Provider<ValueNotifier<std::optional<WalletModel>>> activeWalletProvider{
    "activeWalletProvider", [](Ref& ref) {
        auto repository = ref.read(walletRepositoryProvider);
        return derive<std::optional<WalletModel>>(
            ref, walletsProvider, [repository](const std::vector<WalletModel>& wallets) {
                return pickActiveWallet(wallets, repository->getActiveWalletId());
            });
    }};

}  // namespace lirma
