/*
 * Holds Bech32 decoding and encoding to the standard's vectors and length limit. Valid strings go
 * through decode and then encode, so the two halves check each other, while bad strings and bad
 * encoder input must throw.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/bytes.h"
#include "core/crypto/bech32.h"
#include "core/errors.h"

using namespace lirma;

namespace {

// encode writes lower case, so an upper-case vector has to be lowered before it can be compared.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

// The valid strings published with BIP-173: they decode and re-encode to their lower-case form.
TEST(Bech32, PublishedValidStringsRoundTrip) {
    for (const std::string& text : std::initializer_list<std::string>{
             "A12UEL5L",
             "a12uel5l",
             "an83characterlonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1"
             "tt5tgs",
             "abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw",
             "11" + std::string(82, 'q') + "c8247j",
             "split1checkupstagehandshakeupstreamerranterredcaperred2y9e3w",
             "?1ezyfcl",
         }) {
        SCOPED_TRACE(text);
        const Bech32::Decoded decoded = Bech32::decode(text);
        // Shows that the split is at the last 1: the vector starting with 11 has the prefix 1, and
        // its first two characters are that prefix and the separator.
        EXPECT_EQ(decoded.hrp + "1", lower(text).substr(0, decoded.hrp.size() + 1));
        EXPECT_EQ(Bech32::encode(decoded.hrp, decoded.data), lower(text));
    }
}

// The invalid strings published with BIP-173, plus the checksum of the other variant.
TEST(Bech32, PublishedInvalidStringsAreRefused) {
    struct Case {
        std::string text;
        const char* why;
    };
    // Some literals are split behind a hex escape because the escape takes in all hex digits that
    // follow; joined, \x20 and the 1 would be read as a single character.
    const Case cases[] = {
        {"\x20"
         "1nwldj5",
         "HRP character out of range"},
        {"\x7f"
         "1axkwrx",
         "HRP character out of range"},
        {"\x80"
         "1eym55h",
         "HRP character out of range"},
        {"an84characterslonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1"
         "569pvx",
         "overall max length exceeded"},
        {"pzry9x0s0muk", "no separator character"},
        {"1pzry9x0s0muk", "empty HRP"},
        {"x1b4n0q5v", "invalid data character"},
        {"li1dgmt3", "too short checksum"},
        {"de1lg7wt\xff", "invalid character in checksum"},
        {"A1G7SGD8", "checksum calculated with upper-case HRP"},
        {"10a06t8", "empty HRP"},
        {"1qzzfhee", "empty HRP"},
        {"a1lqfn3a", "bech32m checksum"},
        {"A12uEL5L", "mixed case"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Bech32::decode(c.text), LirmaException) << c.why;
    }
}

TEST(Bech32, EncodeRefusesWhatCannotBeDecoded) {
    EXPECT_THROW(Bech32::encode("a", Bytes{32}), LirmaException);     // not a 5-bit value
    EXPECT_THROW(Bech32::encode("", Bytes{}), LirmaException);        // empty HRP
    EXPECT_THROW(Bech32::encode("A", Bytes{}), LirmaException);       // upper case
    EXPECT_THROW(Bech32::encode("a", Bytes(83, 0)), LirmaException);  // 91 characters
    // One prefix character, the separator, 82 groups and six checksum characters make 90, the
    // longest text allowed; one more group is refused above.
    EXPECT_EQ(Bech32::encode("a", Bytes(82, 0)).size(), 90u);
}
