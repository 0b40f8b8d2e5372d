// Watches every heap block that is released while a key operation runs and reports any block that
// still holds a seed, key or chain code of that operation. The replacement operators below are
// pass-throughs to malloc/free unless a watch is active, so the rest of the suite is unaffected.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "data/repositories/box_store.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/auth_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "state/providers/wallet_provider.h"
#include "support/await_task.h"
#include "support/fake_node.h"
#include "support/temp_dir.h"

namespace {

struct ReleaseWatch {
    bool active = false;
    const std::vector<lirma::Bytes>* secrets = nullptr;
    // How many leading bytes of a secret identify it: sixteen for random secrets, the whole of
    // a short one (a PIN).
    std::size_t needle = 16;
    int leaks = 0;
};

ReleaseWatch releaseWatch;

void inspectReleased(void* block) noexcept {
    if (block == nullptr || !releaseWatch.active) return;
    const std::size_t size = malloc_usable_size(block);
    for (const lirma::Bytes& secret : *releaseWatch.secrets) {
        // Sixteen bytes of a random secret cannot turn up by chance.
        const std::size_t needle = std::min(releaseWatch.needle, secret.size());
        if (size >= needle && memmem(block, size, secret.data(), needle) != nullptr) {
            ++releaseWatch.leaks;
        }
    }
}

// Keeps the optimiser from eliding an allocation that the test relies on.
void keep(const lirma::Bytes& bytes) { asm volatile("" : : "g"(bytes.data()) : "memory"); }

// Runs `operation` and counts the released blocks that still hold one of `secrets`.
template <typename Operation>
int leaksDuring(const std::vector<lirma::Bytes>& secrets, Operation&& operation,
                std::size_t needle = 16) {
    releaseWatch.needle = needle;
    releaseWatch.secrets = &secrets;
    releaseWatch.leaks = 0;
    releaseWatch.active = true;
    operation();
    releaseWatch.active = false;
    return releaseWatch.leaks;
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

// The nothrow forms go through the same pair: a sanitizer's own nothrow allocation released by
// the free() below would be an allocation mismatch (std::stable_sort's buffer takes this road).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    inspectReleased(block);
    std::free(block);
}

void operator delete(void* block) noexcept {
    inspectReleased(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    inspectReleased(block);
    std::free(block);
}

using namespace lirma;

namespace {

Bytes plain(std::span<const std::uint8_t> bytes) { return Bytes(bytes.begin(), bytes.end()); }

// Every secret a phrase passes through on its way to a key: the seed, then the key and chain
// code of the master and of each level of the path.
std::vector<Bytes> secretsOf(const std::string& phrase) {
    std::vector<Bytes> secrets{plain(MnemonicService::toSeed(phrase))};
    for (const char* path : {"m", "m/44'", "m/44'/1200'", "m/44'/1200'/0'", "m/44'/1200'/0'/0",
                             "m/44'/1200'/0'/0/0"}) {
        const ExtendedKey key = HDKeyService::deriveFromSeed(secrets[0], path);
        secrets.push_back(plain(key.privateKey));
        secrets.push_back(plain(key.chainCode));
    }
    return secrets;
}

const std::string kPhrase =
    "hamster diagram private dutch cause delay private meat slide toddler razor book happy "
    "fancy gospel tennis maple dilemma loan word shrug inflict delay length";

}  // namespace

TEST(SecretWipe, DerivationReleasesNoSeedKeyOrChainCode) {
    const std::string phrase =
        "hamster diagram private dutch cause delay private meat slide toddler razor book happy "
        "fancy gospel tennis maple dilemma loan word shrug inflict delay length";
    // Every secret the derivation passes through: the seed, then the key and chain code of the
    // master and of each level of the path.
    std::vector<Bytes> secrets = secretsOf(phrase);
    const Bytes& finalKey = secrets[secrets.size() - 2];

    // The watch itself sees a buffer released without a wipe.
    EXPECT_EQ(leaksDuring(secrets,
                          [&] {
                              Bytes copy = finalKey;
                              keep(copy);
                          }),
              1);
    EXPECT_EQ(leaksDuring(secrets,
                          [&] {
                              Bytes copy = finalKey;
                              keep(copy);
                              secureWipe(copy);
                          }),
              0);

    SecretBytes privateKey;
    Bytes publicKey;
    std::string address;
    EXPECT_EQ(leaksDuring(secrets, [&] { privateKey = HDKeyService::derivePrivateKey(phrase); }),
              0);
    EXPECT_EQ(leaksDuring(secrets, [&] { publicKey = HDKeyService::derivePublicKey(phrase); }), 0);
    EXPECT_EQ(leaksDuring(secrets, [&] { address = AddressService::fromMnemonic(phrase); }), 0);
    // Only the result the caller asked for survives, and it is the right one.
    EXPECT_EQ(plain(privateKey), finalKey);
    EXPECT_EQ(publicKey, HDKeyService::publicKeyOf(finalKey));
    EXPECT_EQ(address, AddressService::fromPublicKey(publicKey));
    for (Bytes& secret : secrets) secureWipe(secret);
}

// A transfer, whichever way it ends: no released block holds the phrase, the seed or a key.
TEST(SecretWipe, TheSendPathReleasesNoSecretOnAnyOutcome) {
    std::vector<Bytes> secrets = secretsOf(kPhrase);
    secrets.push_back(toBytes(kPhrase));
    test::FakeNode node;
    NodeManager manager{std::vector<std::string>{}};
    manager.init({NodeModel(node.url(), "fake")});
    BroadcastService service(manager);
    const std::string sender = AddressService::fromMnemonic(kPhrase);
    const std::string accountPath = "/chain-api/cosmos/auth/v1beta1/accounts/" + sender;
    const std::string broadcastPath = "/chain-api/cosmos/tx/v1beta1/txs";
    const auto account = test::FakeResponse::json(
        {{"account", {{"base_account", {{"account_number", "12"}, {"sequence", "3"}}}}}});
    struct Outcome {
        const char* name;
        test::FakeResponse account, broadcast;
    };
    const Outcome outcomes[] = {
        {"accepted", account,
         test::FakeResponse::json({{"tx_response", {{"code", 0}, {"txhash", "AB"}}}})},
        {"refused by the chain", account,
         test::FakeResponse::json({{"tx_response", {{"code", 5}, {"raw_log", "no"}}}})},
        {"broadcast fails", account, test::FakeResponse::error(500)},
        {"no account", test::FakeResponse::error(404), test::FakeResponse::error(500)},
    };
    for (const Outcome& outcome : outcomes) {
        for (const bool prepared : {false, true}) {
            SCOPED_TRACE(outcome.name);
            SCOPED_TRACE(prepared ? "account asked for ahead" : "account asked for by the send");
            node.on("GET", accountPath, outcome.account);
            node.on("POST", broadcastPath, outcome.broadcast);
            EXPECT_EQ(
                leaksDuring(secrets,
                            [&] {
                                if (prepared) service.prepareAccount(sender);
                                // The caller's copy, as a state holder has it from the store.
                                std::string phrase = kPhrase;
                                try {
                                    test::awaitTask(service.send(sender, sender, "1", phrase));
                                } catch (const std::exception&) {
                                }
                                EXPECT_EQ(phrase.find("hamster"), std::string::npos)
                                    << "handing the phrase over wipes the caller's copy";
                            }),
                0);
        }
    }
    for (Bytes& secret : secrets) secureWipe(secret);
}

// Importing a wallet: the phrase goes into the credential store and nowhere else.
TEST(SecretWipe, TheImportPathReleasesNoSecret) {
    std::vector<Bytes> secrets = secretsOf(kPhrase);
    secrets.push_back(toBytes(kPhrase));
    test::TempDir dir;
    auto wallets = std::make_shared<WalletRepository>(BoxStore::open(dir.path()));
    test::awaitTask(wallets->init());
    auto backend = std::make_shared<InMemorySecureStoreBackend>();
    WalletsNotifier notifier(wallets, std::make_shared<SecureStorageService>(backend));
    EXPECT_EQ(leaksDuring(secrets,
                          [&] {
                              std::string phrase = kPhrase;
                              test::awaitTask(notifier.importWallet("Main", phrase));
                              secureWipe(phrase);  // the caller's own copy is the caller's
                          }),
              0);
    ASSERT_EQ(wallets->getWallets().size(), 1u);
    EXPECT_EQ(backend->items().at("mnemonic_" + wallets->getWallets()[0].id()), kPhrase);
    for (Bytes& secret : secrets) secureWipe(secret);
}

// Setting, checking and changing the PIN: no released block holds a PIN.
TEST(SecretWipe, ThePinPathReleasesNoPin) {
    const std::vector<Bytes> pins{toBytes("927461"), toBytes("538204")};
    AuthService auth(
        std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStoreBackend>()));
    EXPECT_EQ(leaksDuring(
                  pins,
                  [&] {
                      std::string first = "927461";
                      test::awaitTask(auth.createPin(first));
                      std::string wrong = "538204";
                      EXPECT_FALSE(test::awaitTask(auth.verifyPin(wrong)));
                      std::string right = "927461";
                      EXPECT_TRUE(test::awaitTask(auth.verifyPin(right)));
                      std::string old = "927461", fresh = "538204";
                      EXPECT_TRUE(test::awaitTask(auth.changePin(old, fresh)));
                      EXPECT_TRUE(first.find('9') == std::string::npos &&
                                  right.find('9') == std::string::npos)
                          << "the typed PINs were wiped as they were handed over";
                  },
                  6),
              0);
}
