/*
 * Converts entropy to a phrase of English words, checks phrases, and stretches a phrase into the
 * seed that HDKeyService derives keys from. Entropy and checksum form one bit string, high bit
 * first, cut into 11-bit word numbers: fromEntropy reads these out, while validate writes them
 * back and recomputes the checksum. toSeed does not call validate, so a misspelt phrase yields a
 * different seed, not an error.
 */
#include "core/crypto/mnemonic_service.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/crypto/bip39_wordlist.h"
#include "core/errors.h"

namespace lirma {

namespace {

constexpr std::size_t kMaxWords = 24;
constexpr std::size_t kBitsPerWord = 11;
// Entropy and checksum of the longest phrase: 24 words of 11 bits = 33 bytes.
constexpr std::size_t kMaxPackedBytes = kMaxWords * kBitsPerWord / 8;

// The binary search relies on the list being in byte order. lower_bound gives the first word not
// less than the one sought, hence the equality test. An empty word is not found.
std::optional<std::uint16_t> wordIndex(std::string_view word) {
    const auto& words = bip39EnglishWords();
    auto it = std::lower_bound(words.begin(), words.end(), word);
    if (it == words.end() || *it != word) return std::nullopt;
    return static_cast<std::uint16_t>(it - words.begin());
}

// Numbers straddle byte borders: the second word starts at bit 11, which is byte 1, fourth bit
// from the top.
std::uint16_t readBits11(const std::uint8_t* packed, std::size_t bitOffset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kBitsPerWord; ++i) {
        const std::size_t bit = bitOffset + i;
        value = (value << 1) | ((packed[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return static_cast<std::uint16_t>(value);
}

// Only sets bits and never clears them, so the buffer must start zeroed.
void writeBits11(std::uint8_t* packed, std::size_t bitOffset, std::uint16_t value) {
    for (std::size_t i = 0; i < kBitsPerWord; ++i) {
        const std::size_t bit = bitOffset + i;
        if ((value >> (kBitsPerWord - 1 - i)) & 1u) {
            packed[bit / 8] = static_cast<std::uint8_t>(packed[bit / 8] | (0x80u >> (bit % 8)));
        }
    }
}

}  // namespace

std::string MnemonicService::fromEntropy(std::span<const std::uint8_t> entropy) {
    const std::size_t size = entropy.size();
    if (size < 16 || size > 32 || size % 4 != 0) {
        throw LirmaException("Entropy must be 16 to 32 bytes, a multiple of 4");
    }
    // Entropy followed by the first byte of its SHA-256; only size / 4 bits of that byte count.
    std::array<std::uint8_t, kMaxPackedBytes> packed{};
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> hash{};
    std::copy(entropy.begin(), entropy.end(), packed.begin());
    SHA256(entropy.data(), size, hash.data());
    // For 16 bytes, 128 bits of entropy and 4 of checksum make 132 = 12 * 11, and the low half of
    // this byte is never read. At 32 bytes it is the last byte of the buffer and counts in full.
    packed[size] = hash[0];

    // Three words for every four bytes: 16 bytes give 12 words, 32 give 24. The list's words have
    // at most eight letters, so nine characters per word include the blank.
    const std::size_t wordCount = size * 3 / 4;
    std::string phrase;
    // Reserved once so that no partly written phrase is left behind by a reallocation.
    phrase.reserve(wordCount * 9);
    for (std::size_t w = 0; w < wordCount; ++w) {
        if (w > 0) phrase.push_back(' ');
        phrase.append(bip39EnglishWords()[readBits11(packed.data(), w * kBitsPerWord)]);
    }
    // A plain memset of a buffer that is not read again may be optimised away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(packed.data(), packed.size());
    OPENSSL_cleanse(hash.data(), hash.size());
    return phrase;
}

std::string MnemonicService::generate() {
    SecretBytes entropy(32);
    // Any result but 1 means the bytes cannot be used, so no phrase is made from them.
    if (RAND_bytes(entropy.data(), static_cast<int>(entropy.size())) != 1) {
        throw LirmaException("Secure random source unavailable");
    }
    return fromEntropy(entropy);
}

bool MnemonicService::validate(std::string_view phrase) {
    std::array<std::uint8_t, kMaxPackedBytes> packed{};
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> hash{};
    std::size_t wordCount = 0;
    bool valid = true;

    std::string_view rest(phrase);
    while (valid) {
        // Words are split at single blanks: a leading, trailing or doubled blank produces an empty
        // word and makes the phrase invalid.
        const std::size_t space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        const auto index = wordIndex(word);
        // The count is tested before the write, so a 25th word cannot run past the end of
        // `packed`.
        if (!index || wordCount == kMaxWords) {
            valid = false;
            break;
        }
        writeBits11(packed.data(), wordCount * kBitsPerWord, *index);
        ++wordCount;
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }

    if (valid && (wordCount < 12 || wordCount % 3 != 0)) valid = false;
    if (valid) {
        // Of every 33 bits 32 are entropy: 12 words have 132 bits, giving 128 of entropy (16
        // bytes) and 4 of checksum.
        const std::size_t entropyBits = wordCount * kBitsPerWord * 32 / 33;
        const std::size_t checksumBits = entropyBits / 32;
        const std::size_t entropyBytes = entropyBits / 8;
        SHA256(packed.data(), entropyBytes, hash.data());
        // The checksum sits in the high bits of its byte: 4 bits give the mask 0xf0, 8 bits give
        // 0xff.
        const auto mask = static_cast<std::uint8_t>(0xff << (8 - checksumBits));
        valid = (packed[entropyBytes] & mask) == (hash[0] & mask);
    }
    // The loop leaves by break instead of returning, so a refused phrase is wiped as well.
    OPENSSL_cleanse(packed.data(), packed.size());
    OPENSSL_cleanse(hash.data(), hash.size());
    return valid;
}

SecretBytes MnemonicService::toSeed(std::string_view phrase) {
    static constexpr char kSalt[] = "mnemonic";
    // OpenSSL takes the length as an int, so a longer phrase would not survive the cast.
    if (phrase.size() > static_cast<std::size_t>(INT_MAX)) throw LirmaException("Phrase too long");
    SecretBytes seed(64);
    // The salt goes in without its terminating zero byte. Changing the salt, the round count or
    // the digest would lead existing phrases to other keys and addresses.
    if (PKCS5_PBKDF2_HMAC(phrase.data(), static_cast<int>(phrase.size()),
                          reinterpret_cast<const unsigned char*>(kSalt), sizeof(kSalt) - 1, 2048,
                          EVP_sha512(), static_cast<int>(seed.size()), seed.data()) != 1) {
        throw LirmaException("Seed derivation failed");
    }
    return seed;
}

}  // namespace lirma
