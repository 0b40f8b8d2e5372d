/*
 * Checks what SecureStorageService puts into a store as text and what it makes of that text on the
 * way back. The fixture builds the service on a backend and keeps hold of that backend, so a test
 * can save through the service and look at the raw item, or plant a raw item and read it through
 * the service. The later tests work without the fixture and cover the platform store: separation
 * by service name, the move of earlier items and the list of item names. They write to a real
 * store, so they probe it first, skip when the probe throws, and clear up their own items at the
 * end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "core/errors.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "support/await_task.h"

namespace lirma {
namespace {

// Holds a factory and not a finished backend, because the service name depends on the running test
// and is known only in SetUp().
struct BackendKind {
    const char* name;
    std::function<std::shared_ptr<SecureStoreBackend>(const std::string& service)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BackendKind. Without it a failure would show the parameter as raw bytes.
void PrintTo(const BackendKind& kind, std::ostream* out) { *out << kind.name; }

// Runs every case against the in-memory backend and against a real Secret Service (the test
// runner starts an unlocked gnome-keyring in a private D-Bus session). Items carry a service
// name of their own, so a run can never touch the application's real items.
class SecureStorageTest : public ::testing::TestWithParam<BackendKind> {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. The test name keeps the cases of one run apart
        // and, for a parameterized test, also carries the backend's name, as in
        // "EraseAllRestoresEveryDefault/SecretService".
        service_ = "lirma-wallet-test-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        backend_ = GetParam().make(service_);
        try {
            // The item need not exist: a read that finds nothing still proves that the store
            // answers, and only an exception leads to the skip.
            test::awaitTask(backend_->read("probe"));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "No Secret Service reachable (run through scripts/run-tests.sh): "
                         << e.what();
        }
        // Process ids are reused, so a run that died before TearDown() may have left items under
        // this very service name.
        test::awaitTask(backend_->eraseAll());
        storage_ = std::make_unique<SecureStorageService>(backend_);
    }
    void TearDown() override {
        // GoogleTest calls TearDown() even when SetUp() has skipped. storage_ is still null then,
        // and erasing would turn to the store that has just failed to answer.
        if (storage_) test::awaitTask(backend_->eraseAll());
    }

    // Goes past the service to the backend, so a test sees the exact text under a key and not the
    // service's reading of it.
    std::optional<std::string> raw(const std::string& key) {
        return test::awaitTask(backend_->read(key));
    }
    void setRaw(const std::string& key, const std::string& value) {
        test::awaitTask(backend_->write(key, value));
    }

    // Used for a store never written to and for one just erased, so both must look the same
    // through the service. Wiping is the one flag that is on when nothing is stored.
    void expectDefaults() {
        auto& s = *storage_;
        EXPECT_FALSE(test::awaitTask(s.getPinHash()));
        EXPECT_FALSE(test::awaitTask(s.getSalt()));
        EXPECT_FALSE(test::awaitTask(s.getPin()));
        EXPECT_FALSE(test::awaitTask(s.hasPin()));
        EXPECT_TRUE(test::awaitTask(s.walletIdsWithPhrase()).empty());
        EXPECT_FALSE(test::awaitTask(s.getMnemonic("1700000000000")));
        EXPECT_EQ(test::awaitTask(s.getFailedAttempts()), 0);
        EXPECT_FALSE(test::awaitTask(s.getCooldownUntil()));
        EXPECT_FALSE(test::awaitTask(s.isBiometricEnabled()));
        EXPECT_TRUE(test::awaitTask(s.isWipeOnFailedAttempts()));
    }

    std::string service_;
    // Shared with storage_, so raw() and setRaw() work on the same items as the service under
    // test.
    std::shared_ptr<SecureStoreBackend> backend_;
    std::unique_ptr<SecureStorageService> storage_;
};

TEST_P(SecureStorageTest, EmptyStoreGivesEveryDefault) { expectDefaults(); }

TEST_P(SecureStorageTest, ValuesAreStoredUnderTheirKeysInTheirTextForms) {
    auto& s = *storage_;
    const std::string phrase = "abandon ability able about above absent absorb abstract";
    test::awaitTask(s.saveMnemonic("1700000000000", phrase));
    test::awaitTask(s.savePinHash("hash"));
    test::awaitTask(s.saveSalt("salt"));
    test::awaitTask(s.saveFailedAttempts(4));
    // The odd 6007 microseconds show that the fraction is padded to six digits: 6007 must come out
    // as ".006007", not as ".6007".
    const UtcTime deadline = std::chrono::sys_days(std::chrono::year(2025) / 1 / 2) +
                             std::chrono::hours(3) + std::chrono::minutes(4) +
                             std::chrono::seconds(5) + std::chrono::microseconds(6007);
    test::awaitTask(s.saveCooldownUntil(deadline));
    test::awaitTask(s.setBiometricEnabled(true));
    test::awaitTask(s.setWipeOnFailedAttempts(false));

    EXPECT_EQ(raw("mnemonic_1700000000000"), phrase);
    EXPECT_EQ(raw("pin_hash"), "hash");
    EXPECT_EQ(raw("pin_salt"), "salt");
    EXPECT_EQ(raw("failed_attempts"), "4");
    EXPECT_EQ(raw("cooldown_until"), "2025-01-02T03:04:05.006007Z");
    // Must come after the checks of the two separate items, since saving the joined record removes
    // them. From here on getPin() can take its answer only from "salt:hash".
    test::awaitTask(s.savePin({"salt", "hash"}));
    EXPECT_EQ(raw("pin_record"), "salt:hash");
    EXPECT_FALSE(raw("pin_hash") || raw("pin_salt")) << "the separate items make way";
    EXPECT_EQ(raw("biometric_enabled"), "true");
    EXPECT_EQ(raw("wipe_on_failed_attempts"), "false");

    EXPECT_EQ(test::awaitTask(s.getMnemonic("1700000000000")), phrase);
    EXPECT_EQ(test::awaitTask(s.getFailedAttempts()), 4);
    EXPECT_EQ(test::awaitTask(s.getCooldownUntil()), deadline);
    auto pin = test::awaitTask(s.getPin());
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->salt, "salt");
    EXPECT_EQ(pin->hash, "hash");
    EXPECT_EQ(test::awaitTask(s.walletIdsWithPhrase()), std::vector<std::string>{"1700000000000"});
    EXPECT_TRUE(test::awaitTask(s.isBiometricEnabled()));
    EXPECT_FALSE(test::awaitTask(s.isWipeOnFailedAttempts()));

    test::awaitTask(s.saveCooldownUntil(std::nullopt));
    EXPECT_FALSE(raw("cooldown_until")) << "an absent deadline deletes the key";
    EXPECT_FALSE(test::awaitTask(s.getCooldownUntil()));
}

// One text goes under four keys, and each getter judges it by its own rule. The flags fall back in
// opposite directions: only the exact "true" turns biometrics on, and only the exact "false" turns
// wiping off, so "TRUE" or "yes" gives biometrics off and wiping on. A count must be a decimal
// number from end to end: "4x" gives 0, not 4. A deadline is read with or without the closing "Z",
// but "Z" alone is none.
TEST_P(SecureStorageTest, ReadsOfStoredTextAreLenientAndAsymmetric) {
    struct Case {
        const char* text;
        bool biometric;
        bool wipe;
        int attempts;
        bool deadline;
    };
    const Case cases[] = {
        {"true", true, true, 0, false},
        {"false", false, false, 0, false},
        {"TRUE", false, true, 0, false},
        {"FALSE", false, true, 0, false},
        {"", false, true, 0, false},
        {"yes", false, true, 0, false},
        {"4", false, true, 4, false},
        {"abc", false, true, 0, false},
        {"4x", false, true, 0, false},
        {"0x10", false, true, 0, false},
        {"2024-02-29T23:59:59.999", false, true, 0, true},
        {"2024-02-29T23:59:59.999Z", false, true, 0, true},
        {"Z", false, true, 0, false},
    };
    auto& s = *storage_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each round overwrites the same four items, so nothing needs erasing between the cases.
        setRaw("biometric_enabled", c.text);
        setRaw("wipe_on_failed_attempts", c.text);
        setRaw("failed_attempts", c.text);
        setRaw("cooldown_until", c.text);
        EXPECT_EQ(test::awaitTask(s.isBiometricEnabled()), c.biometric);
        EXPECT_EQ(test::awaitTask(s.isWipeOnFailedAttempts()), c.wipe);
        EXPECT_EQ(test::awaitTask(s.getFailedAttempts()), c.attempts);
        EXPECT_EQ(test::awaitTask(s.getCooldownUntil()).has_value(), c.deadline);
    }
}

TEST_P(SecureStorageTest, DeletingAWalletLeavesEverythingElse) {
    auto& s = *storage_;
    test::awaitTask(s.saveMnemonic("1", "one"));
    test::awaitTask(s.saveMnemonic("2", "two"));
    test::awaitTask(s.savePinHash("hash"));
    test::awaitTask(s.saveSalt("salt"));
    test::awaitTask(s.deleteWallet("1"));
    // No phrase was saved under this id. The call must still complete, as an exception would fail
    // the test.
    test::awaitTask(s.deleteWallet("never"));
    EXPECT_FALSE(test::awaitTask(s.getMnemonic("1")));
    EXPECT_EQ(test::awaitTask(s.getMnemonic("2")), "two");
    EXPECT_EQ(test::awaitTask(s.getPinHash()), "hash");
    EXPECT_EQ(test::awaitTask(s.getSalt()), "salt");
}

TEST_P(SecureStorageTest, EraseAllRestoresEveryDefault) {
    auto& s = *storage_;
    test::awaitTask(s.saveMnemonic("1", "one"));
    test::awaitTask(s.savePinHash("hash"));
    test::awaitTask(s.saveSalt("salt"));
    test::awaitTask(s.saveFailedAttempts(3));
    // The system clock may tick finer than a microsecond, and chrono does not drop the rest
    // implicitly. The cast cuts the time to the precision that the stored text carries.
    test::awaitTask(s.saveCooldownUntil(
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now())));
    test::awaitTask(s.savePin({"salt", "hash"}));
    test::awaitTask(s.setBiometricEnabled(true));
    test::awaitTask(s.setWipeOnFailedAttempts(false));
    test::awaitTask(s.eraseAll());
    expectDefaults();
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SecureStorageTest,
    ::testing::Values(BackendKind{"InMemory",
                                  [](const std::string&) -> std::shared_ptr<SecureStoreBackend> {
                                      // The service name can be ignored here: each call makes a
                                      // new, empty store that no other test shares.
                                      return std::make_shared<InMemorySecureStoreBackend>();
                                  }},
                      BackendKind{"SecretService",
                                  [](const std::string& service) {
                                      return makePlatformSecureStoreBackend(service);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SecretServiceTest, EraseAllTouchesOnlyOurService) {
    // Both stores use the same key below, so the service name alone tells their items apart.
    auto ours =
        makePlatformSecureStoreBackend("lirma-wallet-test-ours-" + std::to_string(getpid()));
    auto theirs =
        makePlatformSecureStoreBackend("lirma-wallet-test-theirs-" + std::to_string(getpid()));
    try {
        test::awaitTask(ours->read("probe"));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "No Secret Service reachable (run through scripts/run-tests.sh): "
                     << e.what();
    }
    test::awaitTask(ours->write("pin_hash", "ours"));
    test::awaitTask(theirs->write("pin_hash", "theirs"));
    test::awaitTask(ours->write("pin_hash", "ours again"));
    EXPECT_EQ(test::awaitTask(ours->read("pin_hash")), "ours again") << "a write replaces";
    test::awaitTask(ours->eraseAll());
    EXPECT_FALSE(test::awaitTask(ours->read("pin_hash")));
    EXPECT_EQ(test::awaitTask(theirs->read("pin_hash")), "theirs");
    // The erase of the other service must not reach this item, so it has to be removed through its
    // own store.
    test::awaitTask(theirs->eraseAll());
}

// An install of an earlier build has its items straight in the Secret Service; the first
// operation of the keychain store moves them, so the wallets, the PIN and the counter are all
// there, and the old place is empty.
TEST(KeychainStoreTest, ItemsOfEarlierBuildsAreMovedAndRead) {
    const std::string service = "lirma-wallet-test-moved-" + std::to_string(getpid());
    // The result may be null, so it is checked before the probe uses it.
    auto legacy = makeLegacySecretServiceBackend(service);
    if (!legacy) GTEST_SKIP() << "built without libsecret: no earlier items to move";
    try {
        // The probe goes to the earlier store on purpose. A read through the keychain store would
        // count as its first operation and set off the move before there are items to move.
        test::awaitTask(legacy->read("probe"));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "No Secret Service reachable (run through scripts/run-tests.sh): "
                     << e.what();
    }
    const std::string phrase = "abandon ability able about above absent";
    test::awaitTask(legacy->write("mnemonic_1700000000000", phrase));
    test::awaitTask(legacy->write("mnemonic_1700000000001", phrase + " absorb"));
    test::awaitTask(legacy->write("pin_record", "c2FsdA==:aGFzaA=="));
    test::awaitTask(legacy->write("failed_attempts", "2"));

    SecureStorageService storage(makePlatformSecureStoreBackend(service));
    // This first read sets off the move and must already find the moved phrase, so the move has to
    // finish before the read is answered.
    EXPECT_EQ(test::awaitTask(storage.getMnemonic("1700000000000")), phrase);
    EXPECT_EQ(test::awaitTask(storage.getMnemonic("1700000000001")), phrase + " absorb");
    const auto pin = test::awaitTask(storage.getPin());
    ASSERT_TRUE(pin);
    // The record is split at the colon, and the "=" signs at the end of both halves must survive.
    EXPECT_EQ(pin->salt, "c2FsdA==");
    EXPECT_EQ(pin->hash, "aGFzaA==");
    EXPECT_EQ(test::awaitTask(storage.getFailedAttempts()), 2);
    EXPECT_EQ(test::awaitTask(storage.walletIdsWithPhrase()),
              (std::vector<std::string>{"1700000000000", "1700000000001"}));
    EXPECT_TRUE(test::awaitTask(legacy->keys()).empty()) << "moved, not copied";

    // Another store of the same service (as the app's own after start-up) reads the same.
    SecureStorageService again(makePlatformSecureStoreBackend(service));
    EXPECT_EQ(test::awaitTask(again.getMnemonic("1700000000000")), phrase);
    test::awaitTask(again.eraseAll());
    // The erase went through one store and the read goes through the other, so the older store
    // must not answer from values it kept in memory.
    EXPECT_FALSE(test::awaitTask(storage.getMnemonic("1700000000000")));
    EXPECT_FALSE(test::awaitTask(storage.getPin()));
}

// QtKeychain cannot list items: the store keeps their names itself. Writes started together
// must all end up named, and an erase must reach the fixed items even when the list is lost.
TEST(KeychainStoreTest, ConcurrentWritesAreAllListedAndEraseReachesFixedNames) {
    const std::string service = "lirma-wallet-test-index-" + std::to_string(getpid());
    auto backend = makePlatformSecureStoreBackend(service);
    try {
        test::awaitTask(backend->read("probe"));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "No Secret Service reachable (run through scripts/run-tests.sh): "
                     << e.what();
    }
    SecureStorageService storage(backend);
    // A QCoro task starts running when it is called, not when it is awaited. All five writes are
    // therefore begun before the first is awaited, and their updates of the list of names can
    // overlap.
    std::vector<QCoro::Task<>> writes;
    for (const char* id : {"1", "2", "3", "4"})
        writes.push_back(storage.saveMnemonic(id, "phrase"));
    writes.push_back(storage.savePin({"salt", "hash"}));
    for (auto& write : writes) test::awaitTask(std::move(write));
    EXPECT_EQ(test::awaitTask(storage.walletIdsWithPhrase()),
              (std::vector<std::string>{"1", "2", "3", "4"}));

    // Takes away the list itself. The ids of phrases are known only through it, so the listing
    // comes back empty.
    test::awaitTask(backend->remove("item_index"));
    EXPECT_TRUE(test::awaitTask(storage.walletIdsWithPhrase()).empty());
    test::awaitTask(storage.eraseAll());
    EXPECT_FALSE(test::awaitTask(storage.hasPin()));
    // These names contain the wallet id and are not among the fixed ones. With the list gone, the
    // test removes them by id so that none stays behind in the real store.
    for (const char* id : {"1", "2", "3", "4"}) test::awaitTask(storage.deleteMnemonic(id));
}

}  // namespace
}  // namespace lirma
