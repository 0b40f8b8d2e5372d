// A process killed at any step of a PIN attempt or a PIN change must leave stores that the next
// start finds sound: no wallet record without its phrase, a PIN that one of the two PINs opens,
// and no more wrong PINs answered before the wipe (or the cool-down) than five in a row allow.
// Each child is killed right before its n-th change of a store, for n = 1, 2, ... until a child
// gets through its work; so every step is hit once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>

#include <algorithm>
#include <functional>

#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"
#include "data/services/startup_sequence.h"
#include "support/await_task.h"
#include "support/file_secure_store_backend.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

const std::vector<std::string> kWalletIds = {"1700000000001", "1700000000002"};

// Kills its own process right before the change numbered `killAt` (counting from 1).
struct KillSwitch {
    int killAt = 0;
    int changes = 0;
    void step() {
        if (++changes == killAt) kill(getpid(), SIGKILL);
    }
};

class KillingBackend : public SecureStoreBackend {
public:
    KillingBackend(std::shared_ptr<SecureStoreBackend> inner, KillSwitch& kill)
        : inner_(std::move(inner)), kill_(kill) {}
    QCoro::Task<std::optional<std::string>> read(std::string key) override {
        return inner_->read(std::move(key));
    }
    QCoro::Task<> write(std::string key, std::string value) override {
        kill_.step();
        return inner_->write(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(std::string key) override {
        kill_.step();
        return inner_->remove(std::move(key));
    }
    QCoro::Task<> eraseAll() override {
        kill_.step();
        return inner_->eraseAll();
    }
    QCoro::Task<std::vector<std::string>> keys() override { return inner_->keys(); }

private:
    std::shared_ptr<SecureStoreBackend> inner_;
    KillSwitch& kill_;
};

// Two wallets with their phrases, a PIN and a counter, in folders a child can reopen.
struct KillFixture {
    test::TempDir dir;
    std::string boxes = dir.file("boxes");
    std::string secrets = dir.file("secrets");

    std::shared_ptr<SecureStoreBackend> backend() const {
        return std::make_shared<test::FileSecureStoreBackend>(secrets);
    }

    void prepare(const std::function<void(SecureStorageService&, AuthService&)>& setUp) {
        EXPECT_TRUE(QDir().mkpath(QString::fromStdString(secrets)));
        auto store = BoxStore::open(boxes);
        WalletRepository wallets(store);
        test::awaitTask(wallets.init());
        auto storage = std::make_shared<SecureStorageService>(backend());
        for (const auto& id : kWalletIds) {
            test::awaitTask(wallets.createWallet(WalletModel(id, "w", "lirma1" + id)));
            test::awaitTask(storage->saveMnemonic(id, "phrase of " + id));
        }
        AuthService auth(storage);
        setUp(*storage, auth);
    }

    // Runs `work` in a child that dies before its change number `killAt`; the child writes one
    // byte per answer to `answers`. True when the child was killed, false when it got through.
    bool runChild(int killAt,
                  const std::function<void(AuthService&, SecureStorageService&, int answers)>& work,
                  std::string& answers) {
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            try {
                KillSwitch kill{killAt};
                auto store = BoxStore::open(boxes);
                auto wallets = std::make_shared<WalletRepository>(store);
                test::awaitTask(wallets->init());
                auto storage = std::make_shared<SecureStorageService>(
                    std::make_shared<KillingBackend>(backend(), kill));
                AuthService auth(storage, nullptr, [&kill, wallets]() -> QCoro::Task<> {
                    kill.step();
                    co_await wallets->clearAll();
                });
                work(auth, *storage, pipeEnds[1]);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        close(pipeEnds[1]);
        char byte = 0;
        while (read(pipeEnds[0], &byte, 1) == 1) answers.push_back(byte);
        close(pipeEnds[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            return true;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed";
        return false;
    }

    // The next start: reconciles the stores; every record must have its phrase and every
    // phrase its record.
    void restart() {
        const StartupOutcome outcome = test::awaitTask(runStartup({boxes, backend()}));
        ASSERT_TRUE(outcome.result) << outcome.errorText;
        EXPECT_TRUE(outcome.result->walletsWithoutPhrase.empty());
        std::vector<std::string> records;
        for (const auto& wallet : outcome.result->walletRepository->getWallets()) {
            records.push_back(wallet.id());
        }
        auto phrases = test::awaitTask(SecureStorageService(backend()).walletIdsWithPhrase());
        std::sort(phrases.begin(), phrases.end());
        EXPECT_EQ(phrases, records);
    }
};

void answer(int fd, char byte) {
    if (write(fd, &byte, 1) != 1) _exit(4);
}

TEST(PinKillTest, AKillAtAnyStepOfAWrongPinNeverEarnsAFreeTry) {
    for (bool erase : {true, false}) {
        SCOPED_TRACE(erase ? "erase after five" : "cool-down after five");
        bool finished = false;
        for (int killAt = 1; killAt < 20 && !finished; ++killAt) {
            SCOPED_TRACE("killed before change " + std::to_string(killAt));
            KillFixture f;
            f.prepare([&](SecureStorageService& storage, AuthService& auth) {
                test::awaitTask(storage.setWipeOnFailedAttempts(erase));
                test::awaitTask(auth.createPin("123456"));
                test::awaitTask(storage.saveFailedAttempts(3));
            });
            // The child tries two wrong PINs: the fourth and the fifth in a row. 'F' is a
            // plain "wrong PIN", 'E' the end (erased or cooling down).
            std::string answers;
            finished = !f.runChild(
                killAt,
                [](AuthService& auth, SecureStorageService& storage, int fd) {
                    for (int i = 0; i < 2; ++i) {
                        if (test::awaitTask(auth.verifyPin("000000"))) _exit(5);
                        const bool ended = !test::awaitTask(storage.hasPin()) ||
                                           auth.remainingCooldownSeconds() > 0;
                        answer(fd, ended ? 'E' : 'F');
                    }
                },
                answers);
            if (finished) EXPECT_EQ(answers, "FE");
            f.restart();

            // The next process goes on guessing until the wallet erases or cools down.
            auto storage = std::make_shared<SecureStorageService>(f.backend());
            AuthService auth(storage, nullptr, [&f]() -> QCoro::Task<> {
                WalletRepository wallets(BoxStore::open(f.boxes));
                co_await wallets.init();
                co_await wallets.clearAll();
            });
            int plainWrong = 3 + static_cast<int>(std::count(answers.begin(), answers.end(), 'F'));
            bool ended = answers.find('E') != std::string::npos;
            for (int guess = 0; guess < 5 && !ended; ++guess) {
                EXPECT_FALSE(test::awaitTask(auth.verifyPin("000000")));
                ended = !test::awaitTask(storage->hasPin()) || auth.remainingCooldownSeconds() > 0;
                if (!ended) ++plainWrong;
            }
            EXPECT_TRUE(ended);
            EXPECT_LE(plainWrong, 4) << "more wrong PINs answered than five in a row allow";
            if (erase) {
                EXPECT_FALSE(test::awaitTask(storage->hasPin()));
                EXPECT_TRUE(test::awaitTask(storage->walletIdsWithPhrase()).empty());
                f.restart();  // no records either
            } else {
                EXPECT_FALSE(test::awaitTask(auth.verifyPin("123456"))) << "cooling down";
                EXPECT_EQ(test::awaitTask(storage->walletIdsWithPhrase()).size(), 2u);
            }
        }
        EXPECT_TRUE(finished) << "the child never got through";
    }
}

TEST(PinKillTest, AKillAtAnyStepOfAPinChangeLeavesOneOfTheTwoPins) {
    for (bool oldInstall : {false, true}) {
        SCOPED_TRACE(oldInstall ? "salt and hash in two items" : "salt and hash in one item");
        bool finished = false;
        bool newPinSeen = false;
        for (int killAt = 1; killAt < 20 && !finished; ++killAt) {
            SCOPED_TRACE("killed before change " + std::to_string(killAt));
            KillFixture f;
            f.prepare([&](SecureStorageService& storage, AuthService& auth) {
                if (oldInstall) {
                    const std::string salt = AuthService::generateSalt();
                    test::awaitTask(storage.saveSalt(salt));
                    test::awaitTask(storage.savePinHash(AuthService::hashPin(salt, "111111")));
                } else {
                    test::awaitTask(auth.createPin("111111"));
                }
            });
            std::string answers;
            finished = !f.runChild(
                killAt,
                [](AuthService& auth, SecureStorageService&, int fd) {
                    answer(fd, test::awaitTask(auth.changePin("111111", "222222")) ? 'T' : 'F');
                },
                answers);
            if (finished) EXPECT_EQ(answers, "T");
            f.restart();

            auto storage = std::make_shared<SecureStorageService>(f.backend());
            AuthService auth(storage);
            const bool newPin = test::awaitTask(auth.verifyPin("222222"));
            const bool oldPin = !newPin && test::awaitTask(auth.verifyPin("111111"));
            EXPECT_TRUE(newPin || oldPin) << "neither PIN opens the wallet";
            EXPECT_FALSE(newPinSeen && !newPin) << "the new PIN held once and was lost later";
            newPinSeen = newPinSeen || newPin;
            EXPECT_EQ(test::awaitTask(storage->getFailedAttempts()), 0);
            EXPECT_EQ(test::awaitTask(storage->walletIdsWithPhrase()).size(), 2u);
        }
        EXPECT_TRUE(finished) << "the child never got through";
        EXPECT_TRUE(newPinSeen);
    }
}

}  // namespace
}  // namespace lirma
