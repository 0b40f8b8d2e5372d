// Watches every heap block that is released while a key operation runs and reports any block that
// still holds a seed, key or chain code of that operation. The replacement operators below are
// pass-throughs to malloc/free unless a watch is active, so the rest of the suite is unaffected.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/mnemonic_service.h"

namespace {

struct ReleaseWatch {
    bool active = false;
    const std::vector<lirma::Bytes>* secrets = nullptr;
    int leaks = 0;
};

ReleaseWatch releaseWatch;

void inspectReleased(void* block) noexcept {
    if (block == nullptr || !releaseWatch.active) return;
    const std::size_t size = malloc_usable_size(block);
    for (const lirma::Bytes& secret : *releaseWatch.secrets) {
        // Sixteen bytes of a random secret cannot turn up by chance.
        if (size >= 16 && memmem(block, size, secret.data(), 16) != nullptr) ++releaseWatch.leaks;
    }
}

// Keeps the optimiser from eliding an allocation that the test relies on.
void keep(const lirma::Bytes& bytes) { asm volatile("" : : "g"(bytes.data()) : "memory"); }

// Runs `operation` and counts the released blocks that still hold one of `secrets`.
template <typename Operation>
int leaksDuring(const std::vector<lirma::Bytes>& secrets, Operation&& operation) {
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

TEST(SecretWipe, DerivationReleasesNoSeedKeyOrChainCode) {
    const std::string phrase =
        "hamster diagram private dutch cause delay private meat slide toddler razor book happy "
        "fancy gospel tennis maple dilemma loan word shrug inflict delay length";
    // Every secret the derivation passes through: the seed, then the key and chain code of the
    // master and of each level of the path.
    std::vector<Bytes> secrets{MnemonicService::toSeed(phrase)};
    for (const char* path : {"m", "m/44'", "m/44'/1200'", "m/44'/1200'/0'", "m/44'/1200'/0'/0",
                             "m/44'/1200'/0'/0/0"}) {
        const ExtendedKey key = HDKeyService::deriveFromSeed(secrets[0], path);
        secrets.push_back(key.privateKey);
        secrets.push_back(key.chainCode);
    }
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

    Bytes privateKey;
    Bytes publicKey;
    std::string address;
    EXPECT_EQ(leaksDuring(secrets, [&] { privateKey = HDKeyService::derivePrivateKey(phrase); }),
              0);
    EXPECT_EQ(leaksDuring(secrets, [&] { publicKey = HDKeyService::derivePublicKey(phrase); }), 0);
    EXPECT_EQ(leaksDuring(secrets, [&] { address = AddressService::fromMnemonic(phrase); }), 0);
    // Only the result the caller asked for survives, and it is the right one.
    EXPECT_EQ(privateKey, finalKey);
    EXPECT_EQ(publicKey, HDKeyService::publicKeyOf(finalKey));
    EXPECT_EQ(address, AddressService::fromPublicKey(publicKey));
    for (Bytes& secret : secrets) secureWipe(secret);
    secureWipe(privateKey);
}
