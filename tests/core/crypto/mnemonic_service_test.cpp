/*
 * Checks the phrase code from the outside: fixed entropy against known phrases and seeds, fresh
 * phrases against the word list, then strings and entropy sizes that must be turned down. The
 * three operations treat bad input differently: validate answers false, fromEntropy throws
 * LirmaException, and toSeed hashes whatever it is given, so a caller has to validate first. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/bip39_wordlist.h"
#include "core/crypto/mnemonic_service.h"
#include "core/errors.h"
#include "core/json.h"
#include "support/fixtures.h"

using namespace lirma;

namespace {

// Extraction skips a whole run of whitespace, so doubled or outer spaces vanish here. A test that
// cares about spacing has to rejoin the words and compare with the phrase.
std::vector<std::string> splitWords(const std::string& phrase) {
    std::vector<std::string> words;
    std::istringstream in(phrase);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The separator goes before each word but the first, so there is no outer space: ("zoo", 2) gives
// "zoo zoo", and a count of 0 gives an empty string.
std::string repeatWord(const std::string& word, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + word;
    return out;
}

}  // namespace

// Entropy to phrase and phrase to seed, against seeds computed by an independent implementation.
TEST(MnemonicService, ReferenceVectorsGivePhraseAndSeed) {
    const Json vectors = Json::parse(test::readFixture("crypto/bip39_vectors.json"));
    // A shortened fixture would otherwise let the loop pass with fewer vectors, or none.
    ASSERT_EQ(vectors.size(), 24u);
    for (const Json& v : vectors) {
        const std::string mnemonic = v["mnemonic"].get<std::string>();
        SCOPED_TRACE(mnemonic);
        EXPECT_EQ(MnemonicService::fromEntropy(fromHex(v["entropy"].get<std::string>())), mnemonic);
        EXPECT_TRUE(MnemonicService::validate(mnemonic));
        EXPECT_EQ(toHex(MnemonicService::toSeed(mnemonic)), v["seed"].get<std::string>());
    }
}

TEST(MnemonicService, GeneratedPhraseIsTwentyFourListWordsAndValid) {
    const auto& list = bip39EnglishWords();
    std::set<std::string> phrases;
    for (int i = 0; i < 8; ++i) {
        const std::string phrase = MnemonicService::generate();
        const std::vector<std::string> words = splitWords(phrase);
        ASSERT_EQ(words.size(), 24u);
        std::string joined;
        for (const auto& word : words) joined += (joined.empty() ? "" : " ") + word;
        EXPECT_EQ(phrase, joined) << "single spaces, no leading or trailing space";
        for (const auto& word : words) {
            // Binary search relies on the list being sorted; out of order, it could report a
            // listed word as absent.
            EXPECT_TRUE(std::binary_search(list.begin(), list.end(), word)) << word;
        }
        EXPECT_TRUE(MnemonicService::validate(phrase));
        phrases.insert(phrase);
    }
    // The set drops duplicates, so eight entries mean eight different phrases. With 256 bits of
    // entropy behind each, a chance repeat is not a realistic cause of failure.
    EXPECT_EQ(phrases.size(), 8u) << "the random source repeated itself";
}

TEST(MnemonicService, ValidateAnswersForAnyString) {
    // All-zero entropy. Each word carries 11 bits and "abandon" is index 0; 24 words make 264
    // bits, 256 of entropy and 8 of checksum, so only the last word, which holds the checksum,
    // differs.
    const std::string zero24 = repeatWord("abandon", 23) + " art";
    const std::string zero12 = repeatWord("abandon", 11) + " about";
    struct Case {
        std::string phrase;
        bool valid;
        // Printed on failure in place of the phrase, which may be over a megabyte long or hold
        // control bytes.
        const char* why;
    };
    // The three-word case carries 33 bits, 32 of entropy and a correct checksum bit, so only the
    // word count can reject it. The NUL case passes its length of 15, as the string would
    // otherwise end after the first "abandon".
    const std::vector<Case> cases = {
        {zero24, true, "24 words"},
        {zero12, true, "12 words"},
        {"legal winner thank year wave sausage worth useful legal winner thank yellow", true,
         "12 words"},
        {repeatWord("abandon", 17) + " agent", true, "18 words"},
        {repeatWord("abandon", 24), false, "last word of the list, wrong checksum"},
        {repeatWord("abandon", 23) + " zoo", false, "wrong checksum"},
        {repeatWord("abandon", 23) + " artt", false, "word outside the list"},
        {repeatWord("abandon", 11) + " bitcoin", false, "word outside the list"},
        {"abandon abandon ability", false, "three words with a matching checksum bit"},
        {repeatWord("abandon", 8) + " abandon", false, "nine words"},
        {repeatWord("abandon", 12), false, "wrong checksum"},
        {repeatWord("abandon", 13), false, "13 words"},
        {repeatWord("abandon", 26) + " abandon", false, "27 words"},
        {repeatWord("zoo", 23) + " vote", true, "24 words of all-ones entropy"},
        {repeatWord("abandon", 23) + " Art", false, "upper case"},
        {"ABANDON ABANDON ABANDON ABANDON ABANDON ABANDON ABANDON ABANDON ABANDON ABANDON "
         "ABANDON ABOUT",
         false, "upper case"},
        {" " + zero12, false, "leading space"},
        {zero12 + " ", false, "trailing space"},
        {repeatWord("abandon", 10) + "  abandon about", false, "double space"},
        {repeatWord("abandon", 11) + "\tabout", false, "tab"},
        {repeatWord("abandon", 11) + "\nabout", false, "newline"},
        {"", false, "empty"},
        {" ", false, "a space"},
        {std::string("abandon\0abandon", 15), false, "NUL byte"},
        {repeatWord("abandon", 11) + " ab\xc3\xb3ut", false, "non-ASCII"},
        {"\xff\xfe\xfd", false, "invalid UTF-8"},
        {repeatWord("abandon", 200000), false, "huge"},
        {std::string(1 << 20, 'a'), false, "huge single word"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MnemonicService::validate(c.phrase), c.valid) << c.why;
    }
}

TEST(MnemonicService, EntropyOfUnsupportedLengthIsRefused) {
    // 15 and 17 sit on either side of 16, and 33 is just above 32. 0, 4 and 36 are multiples of
    // four, so a check for divisibility alone would let them through; 36 bytes would make 27
    // words.
    for (std::size_t size : {0u, 4u, 15u, 17u, 33u, 36u}) {
        EXPECT_THROW(MnemonicService::fromEntropy(Bytes(size, 1)), LirmaException) << size;
    }
}

TEST(MnemonicService, SeedTakesThePhraseByteForByte) {
    const std::string phrase = repeatWord("abandon", 11) + " about";
    const SecretBytes seed = MnemonicService::toSeed(phrase);
    ASSERT_EQ(seed.size(), 64u);
    // No normalisation: spacing, case and even an invalid phrase all give their own seed.
    for (const std::string& other : {phrase + " ", repeatWord("abandon", 10) + "  abandon about",
                                     repeatWord("Abandon", 11) + " about", std::string()}) {
        const SecretBytes otherSeed = MnemonicService::toSeed(other);
        EXPECT_EQ(otherSeed.size(), 64u);
        // Each variant is compared with the seed of the proper phrase, not with the other
        // variants.
        EXPECT_NE(otherSeed, seed) << other;
    }
}
