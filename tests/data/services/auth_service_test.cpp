/*
 * Checks PIN and biometric sign-in over an in-memory secure store, with clocks moved by hand. An
 * attempt goes through verifyPin, which reads the stored count, writes it one higher, compares
 * hashes and then either resets the count or leaves it. At the fifth wrong PIN the service erases
 * everything or, with erasing switched off, starts a cool-down. The fixture can replace the
 * service while keeping the store and the clock, which plays the part of a restart, and can read
 * stored items directly to compare them with what the service reports.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/errors.h"
#include "data/services/auth_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "support/store_fixture.h"

namespace lirma {
namespace {

// Both clocks, moved by hand; each reading also ticks one millisecond, as real time would. The
// wall clock can be moved alone, as a user or a time-zone change moves it.
struct FakeClock {
    std::chrono::steady_clock::time_point monotonic{std::chrono::hours(1000)};
    UtcTime utc{std::chrono::sys_days(std::chrono::year(2025) / 6 / 1)};
    // Moves both clocks together, as passing time does. A test that changes utc directly moves the
    // wall clock alone.
    void advance(std::chrono::microseconds delta) {
        monotonic += delta;
        utc += delta;
    }
    // The functions keep a pointer to this object, so it has to outlive the service that gets
    // them. Reading the monotonic clock is what ticks, and it moves both clocks; reading utc moves
    // neither.
    AuthService::Clocks clocks() {
        return {[this] {
                    advance(std::chrono::milliseconds(1));
                    return monotonic;
                },
                [this] { return utc; }};
    }
};

// Answers as the test sets it up. A cancelled prompt is an exception and a failed one is a plain
// false, so both paths of the service can be tried.
class FakeBiometrics : public BiometricService {
public:
    enum class Outcome { Succeed, Fail, Cancel };
    bool canCheck = true;
    bool supported = true;
    bool availabilityThrows = false;
    Outcome outcome = Outcome::Succeed;
    std::vector<std::string> calls;
    BiometricPromptOptions lastOptions;

    QCoro::Task<bool> canCheckBiometrics() override {
        // Noted before the possible throw, so the list shows the questions asked, not just those
        // answered.
        calls.push_back("canCheck");
        if (availabilityThrows) throw LirmaException("platform error");
        co_return canCheck;
    }
    QCoro::Task<bool> isDeviceSupported() override {
        calls.push_back("supported");
        co_return supported;
    }
    QCoro::Task<bool> authenticate(BiometricPromptOptions options) override {
        lastOptions = options;
        if (outcome == Outcome::Cancel) throw LirmaException("Authentication canceled");
        co_return outcome == Outcome::Succeed;
    }
};

struct AuthFixture {
    std::shared_ptr<InMemorySecureStoreBackend> backend =
        std::make_shared<InMemorySecureStoreBackend>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(backend);
    std::shared_ptr<FakeBiometrics> biometrics = std::make_shared<FakeBiometrics>();
    FakeClock clock;
    int wipes = 0;
    // Has to stay below the members above: make() uses storage, biometrics and clock, and members
    // are initialized in order of declaration.
    std::unique_ptr<AuthService> auth = make();

    // Builds a service over the fixture's existing store and clock, so assigning the result to
    // auth loses what was held in memory and keeps what was stored. Without an action of its own,
    // a wipe just adds one to wipes.
    std::unique_ptr<AuthService> make(AuthService::WipeAction onWipe = {}) {
        if (!onWipe) {
            onWipe = [this]() -> QCoro::Task<> {
                ++wipes;
                co_return;
            };
        }
        return std::make_unique<AuthService>(storage, biometrics, onWipe, clock.clocks());
    }
    // Reads the backend's items directly, past the service under test. A missing item gives
    // nullopt, which differs from an item holding an empty text.
    std::optional<std::string> raw(const std::string& key) const {
        auto it = backend->items().find(key);
        if (it == backend->items().end()) return std::nullopt;
        return it->second;
    }
    // The salt and the hash, from the one item that holds both.
    std::optional<PinRecord> pin() const {
        auto record = raw("pin_record");
        if (!record) return std::nullopt;
        // Base64 contains no colon, so the first one is the separator between salt and hash.
        auto colon = record->find(':');
        return PinRecord{record->substr(0, colon), record->substr(colon + 1)};
    }
    bool verify(const std::string& pin) { return test::awaitTask(auth->verifyPin(pin)); }
    // Needs a PIN other than "000000", which no test here sets. A failed ASSERT leaves this helper
    // but not the calling test.
    void wrong(int times) {
        for (int i = 0; i < times; ++i) ASSERT_FALSE(verify("000000"));
    }
};

TEST(AuthServiceTest, HashIsPbkdf2Sha256OfThePinWithTheDecodedSalt) {
    // Reference value from Python's hashlib.pbkdf2_hmac("sha256", b"123456", bytes(range(32)),
    // 100000, 32).
    EXPECT_EQ(AuthService::hashPin("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=", "123456"),
              "1nXlPvIec/8VY1UeKgC5kpfRwmeXgUpXVT0noUX0RJM=");
    auto salt = AuthService::generateSalt();
    // 32 bytes make 11 groups of up to three, and each group becomes 4 characters: 11 * 4 = 44,
    // padding included.
    EXPECT_EQ(salt.size(), 44u);
    EXPECT_EQ(fromBase64(salt).size(), 32u);
}

TEST(AuthServiceTest, CreateThenVerify) {
    AuthFixture f;
    EXPECT_FALSE(test::awaitTask(f.auth->isPinSet()));
    test::awaitTask(f.auth->createPin("123456"));
    EXPECT_TRUE(test::awaitTask(f.auth->isPinSet()));
    auto pin = f.pin();
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->salt.size(), 44u);
    // Hashing again with the stored salt has to give the stored hash, which ties the record to
    // this PIN without the PIN being stored.
    EXPECT_EQ(pin->hash, AuthService::hashPin(pin->salt, "123456"));
    EXPECT_FALSE(f.raw("pin_salt") || f.raw("pin_hash")) << "salt and hash live in one item";
    EXPECT_EQ(f.raw("failed_attempts"), "0");
    EXPECT_FALSE(f.raw("cooldown_until"));

    EXPECT_TRUE(f.verify("123456"));
    EXPECT_FALSE(f.verify("654321"));
    EXPECT_EQ(f.raw("failed_attempts"), "1");
    EXPECT_EQ(f.auth->failedAttempts(), 1);

    // Setting the same PIN again still has to change the salt and the hash, and it takes the count
    // from 1 back to 0.
    test::awaitTask(f.auth->createPin("123456"));
    EXPECT_NE(f.pin()->salt, pin->salt) << "every PIN gets a fresh salt";
    EXPECT_NE(f.pin()->hash, pin->hash);
    EXPECT_EQ(f.auth->failedAttempts(), 0);
}

TEST(AuthServiceTest, RightPinAfterFourWrongResetsTheCounter) {
    AuthFixture f;
    test::awaitTask(f.auth->createPin("123456"));
    // One short of the limit of five, so the right PIN is still accepted and clears the count.
    f.wrong(4);
    EXPECT_EQ(f.raw("failed_attempts"), "4");
    EXPECT_TRUE(f.verify("123456"));
    EXPECT_EQ(f.raw("failed_attempts"), "0");
    EXPECT_EQ(f.auth->failedAttempts(), 0);
}

TEST(AuthServiceTest, FifthWrongPinWipesBothStoresButNotTheNodes) {
    // Both rounds have to end in a wipe, which makes erasing the default as long as the setting
    // was never stored.
    for (bool preferenceSet : {false, true}) {
        SCOPED_TRACE(preferenceSet ? "erase switched on" : "erase never set");
        test::StoreFixture stores;
        AuthFixture f;
        // The service erases the secure store, and this action adds the wallet box. It refers to
        // stores, which is declared before f and therefore outlives the service that holds the
        // action.
        f.auth = f.make([&]() -> QCoro::Task<> {
            ++f.wipes;
            co_await stores.wallets->clearAll();
        });
        test::awaitTask(stores.wallets->createWallet(WalletModel("1", "Main", "lirma1x")));
        test::awaitTask(stores.nodes->saveNodes({NodeModel("http://127.0.0.1:8000", "A")}));
        test::awaitTask(stores.nodes->saveActiveUrl("http://127.0.0.1:8000"));
        test::awaitTask(f.storage->saveMnemonic("1", "phrase"));
        test::awaitTask(f.storage->setBiometricEnabled(true));
        if (preferenceSet) test::awaitTask(f.storage->setWipeOnFailedAttempts(true));
        test::awaitTask(f.auth->createPin("123456"));

        f.wrong(4);
        EXPECT_EQ(f.wipes, 0);
        f.wrong(1);
        EXPECT_EQ(f.wipes, 1);
        // Nothing may remain, which covers the mnemonic, the biometric setting and the counter as
        // well as the PIN.
        EXPECT_TRUE(f.backend->items().empty());
        EXPECT_FALSE(test::awaitTask(f.auth->isPinSet()));
        EXPECT_EQ(f.auth->failedAttempts(), 0);
        stores.reopen();
        EXPECT_EQ(test::awaitTask(stores.store->openBox("wallets"))->length(), 0u);
        EXPECT_EQ(stores.nodes->loadNodes().size(), 1u);
        EXPECT_EQ(stores.nodes->loadActiveUrl(), "http://127.0.0.1:8000");
        // After the wipe nothing verifies and nothing counts.
        EXPECT_FALSE(f.verify("123456"));
        // With no PIN stored, an attempt must not write a counter, or the emptied store would hold
        // an item again.
        EXPECT_FALSE(f.raw("failed_attempts"));
    }
}

TEST(AuthServiceTest, WithEraseOffTheFifthWrongPinStartsACoolDown) {
    AuthFixture f;
    test::awaitTask(f.storage->setWipeOnFailedAttempts(false));
    test::awaitTask(f.auth->createPin("123456"));
    f.wrong(5);
    EXPECT_EQ(f.wipes, 0);
    // A 30-second wait reads as 29 here, because the clock has ticked a few milliseconds since it
    // began and the remainder is rounded down.
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 29);
    EXPECT_EQ(f.raw("failed_attempts"), "5");
    ASSERT_TRUE(f.raw("cooldown_until"));

    // Even the right PIN is refused, so the answer during a cool-down tells nothing about the PIN.
    EXPECT_FALSE(f.verify("123456")) << "refused during the cool-down";
    f.wrong(3);
    EXPECT_EQ(f.auth->failedAttempts(), 5) << "attempts in a cool-down are not counted";
    EXPECT_EQ(f.raw("failed_attempts"), "5");

    // A little under 30 seconds less 20 leaves a little under 10, which is rounded down to 9.
    f.clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 9);
    // Within a running service the wait follows the monotonic clock, so setting the wall clock two
    // hours back neither lengthens nor shortens it.
    f.clock.utc -= std::chrono::hours(2);  // the wall clock set back changes nothing
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 9);
    EXPECT_FALSE(f.verify("123456"));
    // 20 and 15 seconds make 35, which is past the 30 seconds. The right PIN is then accepted
    // again and removes both the count and the deadline from the store.
    f.clock.advance(std::chrono::seconds(15));
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 0);
    EXPECT_TRUE(f.verify("123456"));
    EXPECT_EQ(f.raw("failed_attempts"), "0");
    EXPECT_FALSE(f.raw("cooldown_until"));

    // The next cool-down again comes after five more wrong PINs, and lasts as long.
    f.wrong(4);
    // Four wrong PINs after the reset start no wait, so the earlier five no longer count.
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 0);
    f.wrong(1);
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 29);
}

TEST(AuthServiceTest, CounterAndDeadlineSurviveARestart) {
    AuthFixture f;
    test::awaitTask(f.storage->setWipeOnFailedAttempts(false));
    test::awaitTask(f.auth->createPin("123456"));
    f.wrong(3);

    f.auth = f.make();  // a new process: state is read at the first verification
    // The new service reports 0 although 3 is stored, as nothing has been read yet. The first
    // verification loads the 3, and two wrong PINs bring it to 5, which starts the cool-down.
    EXPECT_EQ(f.auth->failedAttempts(), 0);
    f.wrong(2);
    EXPECT_EQ(f.auth->failedAttempts(), 5);
    EXPECT_GT(f.auth->remainingCooldownSeconds(), 0);

    f.auth = f.make();
    // The right PIN is refused by a service that has just started, so the deadline must have come
    // from the store. The count stays at 5, as a refused attempt is not counted.
    EXPECT_FALSE(f.verify("123456")) << "the stored deadline still holds";
    EXPECT_EQ(f.auth->failedAttempts(), 5);

    // A deadline already past at start is expired at the first verification.
    f.auth = f.make();
    // One minute is longer than the cool-down. The old count of 5 is dropped together with the
    // deadline, so the next wrong PIN counts as 1 and not as 6.
    f.clock.advance(std::chrono::minutes(1));
    f.wrong(1);
    EXPECT_EQ(f.auth->failedAttempts(), 1);
    EXPECT_EQ(f.raw("failed_attempts"), "1");
    EXPECT_FALSE(f.raw("cooldown_until"));
}

TEST(AuthServiceTest, ChangePin) {
    AuthFixture f;
    test::awaitTask(f.auth->createPin("111111"));
    // A wrong old PIN counts as a failed attempt, just as in verifyPin. Otherwise changePin would
    // allow guessing without a limit.
    EXPECT_FALSE(test::awaitTask(f.auth->changePin("999999", "222222")));
    EXPECT_EQ(f.raw("failed_attempts"), "1");
    EXPECT_TRUE(test::awaitTask(f.auth->changePin("111111", "222222")));
    EXPECT_TRUE(f.verify("222222"));
    EXPECT_FALSE(f.verify("111111"));
}

TEST(AuthServiceTest, MissingOrDamagedSaltOrHashFailsWithoutCounting) {
    const std::string salt = AuthService::generateSalt();
    // The hash does match the salt and "123456", so in these cases the right PIN fails because of
    // the shape of the stored items and not because of a wrong value.
    const std::string hash = AuthService::hashPin(salt, "123456");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> items;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"an old install's salt alone", {{"pin_salt", salt}}},
        {"an old install's hash alone", {{"pin_hash", hash}}},
        {"salt not base64", {{"pin_record", "%%%:" + hash}}},
        {"no separator", {{"pin_record", salt + hash}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthFixture f;
        test::awaitTask(f.auth->createPin("123456"));
        // Brings the count to 2 before the record is taken away. If either of the two attempts
        // below were counted, the stored value would no longer be "2".
        f.wrong(2);
        test::awaitTask(f.backend->remove("pin_record"));
        for (const auto& [key, value] : c.items) test::awaitTask(f.backend->write(key, value));
        EXPECT_FALSE(f.verify("123456"));
        EXPECT_FALSE(f.verify("000000"));
        EXPECT_EQ(f.raw("failed_attempts"), "2");
    }
}

TEST(AuthServiceTest, AnOldInstallsSeparateSaltAndHashStillVerifyAndMoveToOneItemOnChange) {
    AuthFixture f;
    const std::string salt = AuthService::generateSalt();
    test::awaitTask(f.backend->write("pin_salt", salt));
    // Stores the pair as two items, without a pin_record. Verifying has to fall back to them, and
    // changing the PIN has to write the joint record and remove both.
    test::awaitTask(f.backend->write("pin_hash", AuthService::hashPin(salt, "123456")));
    EXPECT_TRUE(test::awaitTask(f.auth->isPinSet()));
    EXPECT_TRUE(f.verify("123456"));
    EXPECT_TRUE(test::awaitTask(f.auth->changePin("123456", "654321")));
    EXPECT_FALSE(f.raw("pin_salt") || f.raw("pin_hash"));
    ASSERT_TRUE(f.pin());
    EXPECT_TRUE(f.verify("654321"));
    EXPECT_FALSE(f.verify("123456"));
}

TEST(AuthServiceTest, EveryAttemptIsCountedOnDiskAndTheCounterIsReadAgainEachTime) {
    class WatchingBackend : public InMemorySecureStoreBackend {
    public:
        std::vector<std::pair<std::string, std::string>> writes;
        QCoro::Task<> write(std::string key, std::string value) override {
            // Notes writes of the counter alone, and does so before key and value are moved from
            // on the next line.
            if (key == "failed_attempts") writes.emplace_back(key, value);
            co_await InMemorySecureStoreBackend::write(std::move(key), std::move(value));
        }
    };
    auto backend = std::make_shared<WatchingBackend>();
    AuthService auth(std::make_shared<SecureStorageService>(backend));
    test::awaitTask(auth.createPin("123456"));
    // Drops the writes that createPin made, so the list starts with the first attempt.
    backend->writes.clear();
    EXPECT_FALSE(test::awaitTask(auth.verifyPin("000000")));
    EXPECT_TRUE(test::awaitTask(auth.verifyPin("123456")));
    using Writes = std::vector<std::pair<std::string, std::string>>;
    // The wrong PIN takes the count from 0 to 1. The right one raises it to 2 before the result is
    // known and then sets it to 0. As the count is stored first, stopping the program in the
    // middle of a check does not win the attempt back.
    EXPECT_EQ(
        backend->writes,
        (Writes{{"failed_attempts", "1"}, {"failed_attempts", "2"}, {"failed_attempts", "0"}}))
        << "the right PIN is counted too, then taken back";

    // Another process counted meanwhile: the count is read again, not taken from memory.
    test::awaitTask(backend->write("failed_attempts", "4"));
    // The last verification left the count at 0, so a count kept in memory would reach only 1.
    // Reading the stored 4 makes this the fifth, and as no erase setting was stored, the default
    // wipe follows.
    EXPECT_FALSE(test::awaitTask(auth.verifyPin("000000")));
    EXPECT_FALSE(test::awaitTask(auth.isPinSet()))
        << "the fifth wrong PIN in a row erased the store";
}

TEST(AuthServiceTest, StoreFailuresReachTheCaller) {
    class FailingBackend : public InMemorySecureStoreBackend {
    public:
        QCoro::Task<std::optional<std::string>> read(std::string) override {
            throw LirmaException("Keychain locked");
            // Never reached, but the co_return makes this function a coroutine. Without it the
            // exception would leave the call itself instead of travelling in the task.
            co_return std::nullopt;
        }
    };
    AuthService auth(std::make_shared<SecureStorageService>(std::make_shared<FailingBackend>()));
    // A store that cannot be read has to raise an error. Returning false would look like a wrong
    // PIN here, and like no PIN at all in the next line.
    EXPECT_THROW(test::awaitTask(auth.verifyPin("123456")), LirmaException);
    EXPECT_THROW(test::awaitTask(auth.isPinSet()), LirmaException);
}

TEST(AuthServiceTest, BiometricsGiveAPlainYesOrNo) {
    using Outcome = FakeBiometrics::Outcome;
    struct Case {
        bool canCheck, supported, throws;
        bool available;
    };
    // Biometrics are available only if both answers are yes. An exception from the platform counts
    // as a no and does not reach the caller.
    for (const auto& c : {Case{true, true, false, true}, Case{false, true, false, false},
                          Case{true, false, false, false}, Case{true, true, true, false}}) {
        AuthFixture f;
        f.biometrics->canCheck = c.canCheck;
        f.biometrics->supported = c.supported;
        f.biometrics->availabilityThrows = c.throws;
        EXPECT_EQ(test::awaitTask(f.auth->isBiometricAvailable()), c.available);
        // When the first question throws, the second may never be asked, so the list is compared
        // only in the other rows. There both are expected even after a first no.
        if (!c.throws) {
            EXPECT_EQ(f.biometrics->calls, (std::vector<std::string>{"canCheck", "supported"}))
                << "both questions are asked, in order";
        }
    }
    for (auto [outcome, expected] :
         {std::pair{Outcome::Succeed, true}, {Outcome::Fail, false}, {Outcome::Cancel, false}}) {
        AuthFixture f;
        f.biometrics->outcome = outcome;
        // A cancelled prompt throws in the fake and still has to come back as false, the same as a
        // failed one.
        EXPECT_EQ(test::awaitTask(f.auth->authenticateBiometric()), expected);
        EXPECT_EQ(f.biometrics->lastOptions.reason, "Authenticate to access your wallet");
        EXPECT_TRUE(f.biometrics->lastOptions.biometricOnly);
        EXPECT_TRUE(f.biometrics->lastOptions.stickyAuth);
    }
    // No biometric service is passed in, so the default one answers. It has to say no to both
    // calls rather than throw.
    AuthService onThisMachine(
        std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStoreBackend>()));
    EXPECT_FALSE(test::awaitTask(onThisMachine.isBiometricAvailable()));
    EXPECT_FALSE(test::awaitTask(onThisMachine.authenticateBiometric()));
}

}  // namespace
}  // namespace lirma
