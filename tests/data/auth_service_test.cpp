/*
 * Drives the PIN and biometric service against an in-memory secure store, a fake biometric device
 * and a clock that moves by hand. AuthFixture ties these together: tests call the service, then
 * read the raw store entries to see what was really saved. Building a second service over the same
 * store stands for a restart, since the memory of the first is gone and the store is not. The PIN
 * tests follow one shared counter of wrong attempts to its two outcomes, a wipe or a cool-down.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/errors.h"
#include "data/services/auth_service.h"
#include "store_fixture.h"

namespace lirma {
namespace {

// A clock the test moves by hand; each reading also ticks one millisecond, as real time would.
struct FakeClock {
    LocalDateTime now = LocalDateTime::fromParts(2025, 6, 1, 12, 0, 0);
    // The returned function holds a pointer to this object, so the clock must stay in place and
    // outlive the service that uses it.
    AuthService::Clock function() {
        return [this] {
            now = now + std::chrono::milliseconds(1);
            return now;
        };
    }
};

class FakeBiometrics : public BiometricService {
public:
    enum class Outcome { Succeed, Fail, Cancel };
    bool canCheck = true;
    bool supported = true;
    bool availabilityThrows = false;
    Outcome outcome = Outcome::Succeed;
    // Records just the two availability questions, in the order asked; authenticate leaves its
    // trace in lastOptions.
    std::vector<std::string> calls;
    BiometricPromptOptions lastOptions;

    // Being a coroutine, it delivers the exception when the task is awaited and not at the call.
    QCoro::Task<bool> canCheckBiometrics() override {
        calls.push_back("canCheck");
        if (availabilityThrows) throw LirmaException("platform error");
        co_return canCheck;
    }
    QCoro::Task<bool> isDeviceSupported() override {
        calls.push_back("supported");
        co_return supported;
    }
    QCoro::Task<bool> authenticate(BiometricPromptOptions options) override {
        // Stored before the possible throw, so the options can be checked after a cancelled prompt
        // too.
        lastOptions = options;
        if (outcome == Outcome::Cancel) throw LirmaException("Authentication canceled");
        co_return outcome == Outcome::Succeed;
    }
};

// Member order matters: members are initialised from top to bottom, and the initialiser of auth
// calls make(), which uses the storage, the biometrics and the clock. They must therefore stay
// above it. The default wipe action and the clock function both point into this object, so it must
// not be copied or moved.
struct AuthFixture {
    std::shared_ptr<InMemorySecureStoreBackend> backend =
        std::make_shared<InMemorySecureStoreBackend>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(backend);
    std::shared_ptr<FakeBiometrics> biometrics = std::make_shared<FakeBiometrics>();
    FakeClock clock;
    int wipes = 0;
    std::unique_ptr<AuthService> auth = make();

    // Each call gives a service with no memory of its own over the same storage and clock. Without
    // an argument the wipe action only counts how often it ran.
    std::unique_ptr<AuthService> make(AuthService::WipeAction onWipe = {}) {
        if (!onWipe) {
            onWipe = [this]() -> QCoro::Task<> {
                ++wipes;
                co_return;
            };
        }
        return std::make_unique<AuthService>(storage, biometrics, onWipe, clock.function());
    }
    // Reads the backend directly, past both services, and tells a missing key (nullopt) from a
    // stored empty value.
    std::optional<std::string> raw(const std::string& key) const {
        auto it = backend->items().find(key);
        if (it == backend->items().end()) return std::nullopt;
        return it->second;
    }
    bool verify(const std::string& pin) { return test::await(auth->verifyPin(pin)); }
    // The PIN "000000" must differ from the one a test has set. A failed assertion here leaves
    // only this helper, and the test itself goes on.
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
    // Base64 turns each started group of 3 bytes into 4 characters: 32 bytes make 11 groups, so
    // 44.
    EXPECT_EQ(salt.size(), 44u);
    EXPECT_EQ(fromBase64(salt).size(), 32u);
}

TEST(AuthServiceTest, CreateThenVerify) {
    AuthFixture f;
    EXPECT_FALSE(test::await(f.auth->isPinSet()));
    test::await(f.auth->createPin("123456"));
    EXPECT_TRUE(test::await(f.auth->isPinSet()));
    auto salt = f.raw("pin_salt");
    auto hash = f.raw("pin_hash");
    ASSERT_TRUE(salt && hash);
    EXPECT_EQ(salt->size(), 44u);
    // Recomputing the hash from the stored salt shows that the two saved values belong together.
    EXPECT_EQ(*hash, AuthService::hashPin(*salt, "123456"));
    EXPECT_EQ(f.raw("failed_attempts"), "0");
    EXPECT_FALSE(f.raw("cooldown_until"));

    EXPECT_TRUE(f.verify("123456"));
    EXPECT_FALSE(f.verify("654321"));
    // The count must be equal in the store and in memory after each attempt; the stored one is
    // what survives a restart.
    EXPECT_EQ(f.raw("failed_attempts"), "1");
    EXPECT_EQ(f.auth->failedAttempts(), 1);

    // Setting the same PIN again also clears the one wrong attempt counted above.
    test::await(f.auth->createPin("123456"));
    EXPECT_NE(f.raw("pin_salt"), salt) << "every PIN gets a fresh salt";
    EXPECT_NE(f.raw("pin_hash"), hash);
    EXPECT_EQ(f.auth->failedAttempts(), 0);
}

TEST(AuthServiceTest, RightPinAfterFourWrongResetsTheCounter) {
    AuthFixture f;
    test::await(f.auth->createPin("123456"));
    // Four is the last count without consequences; the fifth wrong PIN wipes or starts a
    // cool-down.
    f.wrong(4);
    EXPECT_EQ(f.raw("failed_attempts"), "4");
    EXPECT_TRUE(f.verify("123456"));
    EXPECT_EQ(f.raw("failed_attempts"), "0");
    EXPECT_EQ(f.auth->failedAttempts(), 0);
}

TEST(AuthServiceTest, FifthWrongPinWipesBothStoresButNotTheNodes) {
    // Both rounds must end the same way, which makes erasing the behaviour when the preference was
    // never stored.
    for (bool preferenceSet : {false, true}) {
        SCOPED_TRACE(preferenceSet ? "erase switched on" : "erase never set");
        // Declared before the fixture, so it is destroyed after it: the wipe action given to the
        // service refers to these stores.
        test::StoreFixture stores;
        AuthFixture f;
        // This action clears just the wallets. Whatever disappears from the secure store is
        // therefore the work of the service itself.
        f.auth = f.make([&]() -> QCoro::Task<> {
            ++f.wipes;
            co_await stores.wallets->clearAll();
        });
        test::await(stores.wallets->createWallet(WalletModel("1", "Main", "lirma1x")));
        test::await(stores.nodes->saveNodes({NodeModel("http://127.0.0.1:8000", "A")}));
        test::await(stores.nodes->saveActiveUrl("http://127.0.0.1:8000"));
        test::await(f.storage->saveMnemonic("1", "phrase"));
        test::await(f.storage->setBiometricEnabled(true));
        if (preferenceSet) test::await(f.storage->setWipeOnFailedAttempts(true));
        test::await(f.auth->createPin("123456"));

        f.wrong(4);
        EXPECT_EQ(f.wipes, 0);
        f.wrong(1);
        EXPECT_EQ(f.wipes, 1);
        // The phrase, the biometric flag, the wipe preference and all PIN entries must be gone,
        // not just the PIN.
        EXPECT_TRUE(f.backend->items().empty());
        EXPECT_FALSE(test::await(f.auth->isPinSet()));
        EXPECT_EQ(f.auth->failedAttempts(), 0);
        // Reopened so that the checks below look at what was stored and not at what the old
        // objects remember.
        stores.reopen();
        EXPECT_EQ(test::await(stores.store->openBox("wallets"))->length(), 0u);
        EXPECT_EQ(stores.nodes->loadNodes().size(), 1u);
        EXPECT_EQ(stores.nodes->loadActiveUrl(), "http://127.0.0.1:8000");
        // After the wipe nothing verifies and nothing counts.
        EXPECT_FALSE(f.verify("123456"));
        // The counter must not be written again after a wipe, as that would put an entry back into
        // the emptied store.
        EXPECT_FALSE(f.raw("failed_attempts"));
    }
}

TEST(AuthServiceTest, WithEraseOffTheFifthWrongPinStartsACoolDown) {
    AuthFixture f;
    test::await(f.storage->setWipeOnFailedAttempts(false));
    test::await(f.auth->createPin("123456"));
    f.wrong(5);
    EXPECT_EQ(f.wipes, 0);
    // The clock ticks a millisecond at each reading, so just under 30 seconds are left and the
    // fraction is cut off, giving 29.
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 29);
    EXPECT_EQ(f.raw("failed_attempts"), "5");
    ASSERT_TRUE(f.raw("cooldown_until"));

    EXPECT_FALSE(f.verify("123456")) << "refused during the cool-down";
    f.wrong(3);
    EXPECT_EQ(f.auth->failedAttempts(), 5) << "attempts in a cool-down are not counted";
    EXPECT_EQ(f.raw("failed_attempts"), "5");

    // 20 seconds on, a little under 10 are left, shown as 9. The 15 seconds after that pass the
    // deadline, and the result stays at 0 and does not turn negative.
    f.clock.now = f.clock.now + std::chrono::seconds(20);
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 9);
    f.clock.now = f.clock.now + std::chrono::seconds(15);
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 0);
    // The same PIN that was refused during the cool-down is accepted now, and success removes both
    // the count and the stored deadline.
    EXPECT_TRUE(f.verify("123456"));
    EXPECT_EQ(f.raw("failed_attempts"), "0");
    EXPECT_FALSE(f.raw("cooldown_until"));

    // The next cool-down again comes after five more wrong PINs, and lasts as long.
    f.wrong(4);
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 0);
    f.wrong(1);
    EXPECT_EQ(f.auth->remainingCooldownSeconds(), 29);
}

TEST(AuthServiceTest, CounterAndDeadlineSurviveARestart) {
    AuthFixture f;
    test::await(f.storage->setWipeOnFailedAttempts(false));
    test::await(f.auth->createPin("123456"));
    f.wrong(3);

    f.auth = f.make();  // a new process: state is read at the first verification
    // Reads 0 although the store says 3, because nothing is loaded before the first verification.
    // The two wrong PINs that follow then bring it to 5, not 2.
    EXPECT_EQ(f.auth->failedAttempts(), 0);
    f.wrong(2);
    EXPECT_EQ(f.auth->failedAttempts(), 5);
    EXPECT_GT(f.auth->remainingCooldownSeconds(), 0);

    f.auth = f.make();
    EXPECT_FALSE(f.verify("123456")) << "the stored deadline still holds";
    EXPECT_EQ(f.auth->failedAttempts(), 5);

    // A deadline already past at start is expired at the first verification.
    f.auth = f.make();
    f.clock.now = f.clock.now + std::chrono::minutes(1);
    f.wrong(1);
    // An expired deadline starts the count afresh, so this attempt is number 1 and not number 6,
    // which would lead straight into another cool-down.
    EXPECT_EQ(f.auth->failedAttempts(), 1);
    EXPECT_EQ(f.raw("failed_attempts"), "1");
    EXPECT_FALSE(f.raw("cooldown_until"));
}

TEST(AuthServiceTest, ChangePin) {
    AuthFixture f;
    test::await(f.auth->createPin("111111"));
    EXPECT_FALSE(test::await(f.auth->changePin("999999", "222222")));
    // A wrong old PIN counts like a failed unlock, so changing the PIN offers no way around the
    // limit.
    EXPECT_EQ(f.raw("failed_attempts"), "1");
    EXPECT_TRUE(test::await(f.auth->changePin("111111", "222222")));
    EXPECT_TRUE(f.verify("222222"));
    EXPECT_FALSE(f.verify("111111"));
}

TEST(AuthServiceTest, MissingOrDamagedSaltOrHashFailsWithoutCounting) {
    struct Case {
        const char* name;
        const char* removeKey;
        const char* salt;
    };
    // Each case either removes one entry or overwrites the salt; a null pointer means that this
    // step is skipped.
    const Case cases[] = {
        {"no salt", "pin_salt", nullptr},
        {"no hash", "pin_hash", nullptr},
        {"salt not base64", nullptr, "%%%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthFixture f;
        test::await(f.auth->createPin("123456"));
        // Two attempts are counted first, so that both a reset and an increase would show up
        // below.
        f.wrong(2);
        if (c.removeKey) test::await(f.backend->remove(c.removeKey));
        if (c.salt) test::await(f.backend->write("pin_salt", c.salt));
        EXPECT_FALSE(f.verify("123456"));
        // With nothing valid to compare against, right and wrong PINs are treated alike. Counting
        // them could end in a wipe caused by damaged storage alone.
        EXPECT_FALSE(f.verify("000000"));
        EXPECT_EQ(f.raw("failed_attempts"), "2");
    }
}

TEST(AuthServiceTest, StoreFailuresReachTheCaller) {
    class FailingBackend : public InMemorySecureStoreBackend {
    public:
        QCoro::Task<std::optional<std::string>> read(std::string) override {
            throw LirmaException("Keychain locked");
            // Never reached, but a function is a coroutine only if its body contains such a
            // statement. Without it the exception would leave the call itself and not arrive
            // through the awaited task.
            co_return std::nullopt;
        }
    };
    AuthService auth(std::make_shared<SecureStorageService>(std::make_shared<FailingBackend>()));
    // A store that cannot be read must not look like a wrong PIN or like no PIN at all, so the
    // exception comes through.
    EXPECT_THROW(test::await(auth.verifyPin("123456")), LirmaException);
    EXPECT_THROW(test::await(auth.isPinSet()), LirmaException);
}

TEST(AuthServiceTest, BiometricsGiveAPlainYesOrNo) {
    using Outcome = FakeBiometrics::Outcome;
    struct Case {
        bool canCheck, supported, throws;
        bool available;
    };
    // Available means that both answers are yes and neither call failed; an exception counts as
    // no.
    for (const auto& c : {Case{true, true, false, true}, Case{false, true, false, false},
                          Case{true, false, false, false}, Case{true, true, true, false}}) {
        AuthFixture f;
        f.biometrics->canCheck = c.canCheck;
        f.biometrics->supported = c.supported;
        f.biometrics->availabilityThrows = c.throws;
        EXPECT_EQ(test::await(f.auth->isBiometricAvailable()), c.available);
        // The fake throws at the first question, so the full order can be expected only when it
        // does not.
        if (!c.throws) {
            EXPECT_EQ(f.biometrics->calls, (std::vector<std::string>{"canCheck", "supported"}))
                << "both questions are asked, in order";
        }
    }
    for (auto [outcome, expected] :
         {std::pair{Outcome::Succeed, true}, {Outcome::Fail, false}, {Outcome::Cancel, false}}) {
        AuthFixture f;
        f.biometrics->outcome = outcome;
        // A cancelled prompt throws in the fake but must come out as false, just like a failed
        // one.
        EXPECT_EQ(test::await(f.auth->authenticateBiometric()), expected);
        EXPECT_EQ(f.biometrics->lastOptions.reason, "Authenticate to access your wallet");
        EXPECT_TRUE(f.biometrics->lastOptions.biometricOnly);
        EXPECT_TRUE(f.biometrics->lastOptions.stickyAuth);
    }
    // Built without a biometric service, it must answer no to both and not fail.
    AuthService onThisMachine(
        std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStoreBackend>()));
    EXPECT_FALSE(test::await(onThisMachine.isBiometricAvailable()));
    EXPECT_FALSE(test::await(onThisMachine.authenticateBiometric()));
}

}  // namespace
}  // namespace lirma
