/*
 * Pins how amounts, held as whole nlirma at one billion to the LRM, turn into text and back. The
 * short form cuts digits, so it cannot be read back reliably, while the exact form returns through
 * parseLrm to the same text. parseLrm throws on bad text, whereas readAmount returns a reason
 * beside an empty amount, so its checks look at both members together.
 */
#include <gtest/gtest.h>

#include "core/config/amount_reader.h"
#include "core/config/constants.h"
#include "core/errors.h"

using namespace lirma;

TEST(Amounts, FormatLrmShortensWithoutRounding) {
    struct Case {
        const char* nlirma;
        const char* lrm;
    };
    // From one LRM up, two decimals are kept and the rest is cut: 1999000000 is 1.999 and gives
    // 1.99. When both kept decimals are zero the point goes too, so 1.005 gives 1, yet 1.50 keeps
    // its last zero. Below one LRM two significant digits are kept after the leading zeros, so
    // 123456 is 0.000123456 and gives 0.00012.
    for (const Case& c : {
             Case{"0", "0"},
             Case{"1", "0.000000001"},
             Case{"120", "0.00000012"},
             Case{"123456", "0.00012"},
             Case{"500000000", "0.5"},
             Case{"999999999", "0.99"},
             Case{"1000000000", "1"},
             Case{"1005000000", "1"},
             Case{"1050000000", "1.05"},
             Case{"1500000000", "1.50"},
             Case{"1999000000", "1.99"},
             Case{"1234567890123", "1,234.56"},
             Case{"1000000000000", "1,000"},
             Case{"1000000010000000", "1,000,000.01"},
             // Far beyond 64 bits.
             Case{"123456789012345678901234567890", "123,456,789,012,345,678,901.23"},
         }) {
        EXPECT_EQ(formatLrm(Amount(c.nlirma)), c.lrm) << c.nlirma;
    }
}

TEST(Amounts, FormatNlirmaAndAddCommasGroupInThrees) {
    EXPECT_EQ(formatNlirma(0), "0");
    EXPECT_EQ(formatNlirma(1234567), "1,234,567");
    EXPECT_EQ(formatNlirma(Amount("100000000000000000000")), "100,000,000,000,000,000,000");
    struct Case {
        const char* in;
        const char* out;
    };
    // addCommas works on text, so a minus must not count as a digit: -123 stays whole instead of
    // gaining a comma after the sign. Empty text and a lone minus come back unchanged.
    for (const Case& c : {Case{"", ""}, Case{"1", "1"}, Case{"123", "123"}, Case{"1234", "1,234"},
                          Case{"123456", "123,456"}, Case{"1234567", "1,234,567"},
                          Case{"-1234", "-1,234"}, Case{"-123", "-123"}, Case{"-", "-"}}) {
        EXPECT_EQ(addCommas(c.in), c.out) << c.in;
    }
}

TEST(Amounts, ParseLrmReadsTypedText) {
    struct Case {
        const char* text;
        const char* nlirma;
    };
    // The fraction is filled up to nine places before it joins the whole part, so 1.5 becomes 1
    // followed by 500000000. A point with nothing after it counts as a zero fraction.
    for (const Case& c : {
             Case{"1", "1000000000"},
             Case{"1.5", "1500000000"},
             Case{"1,234.000000001", "1234000000001"},
             Case{"0.000000001", "1"},
             Case{"2.", "2000000000"},
             Case{"0", "0"},
             Case{"+3", "3000000000"},
             Case{"-1.5", "-1500000000"},
             // Leading zeros are decimal, never octal.
             Case{"010", "10000000000"},
             Case{"0.010", "10000000"},
             Case{"123456789012345678901", "123456789012345678901000000000"},
         }) {
        EXPECT_EQ(parseLrm(c.text), Amount(c.nlirma)) << c.text;
    }
    EXPECT_EQ(formatNlirma(parseLrm("0.5")), "500,000,000");
}

TEST(Amounts, NegativeBelowOneKeepsItsSign) {
    // Callers refuse results of 0 or less; a lost sign would let "-0.5" through as +0.5.
    EXPECT_EQ(parseLrm("-0.5"), Amount(-500000000));
}

TEST(Amounts, ParseLrmRefusesWhatIsNotANumber) {
    // A sign is accepted only in front, and only ASCII digits count, so the Arabic-Indic one is
    // refused. The last text makes sure that a letter behind the tenth decimal still causes a
    // refusal.
    for (const char* text : {"", ".5", "-", "+", ",", "abc", "1a", "1.5a", "1.+5", "1.-5", "0x10",
                             "1e9", "1 000", "١", "--1", "1.0000000001x"}) {
        EXPECT_THROW(parseLrm(text), LirmaException) << text;
    }
    try {
        parseLrm("abc");
        FAIL();
    } catch (const std::exception& e) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(errorText(e).rfind("Exception: ", 0), 0u);
    }
}

// Text that could mean two amounts is refused with the reason, never read one way silently.
TEST(AmountReader, RefusesAmbiguousTextWithItsReason) {
    using namespace amount_errors;
    // A refused text has a null nlirma and an error constant; an accepted one has an empty error
    // and the expected amount.
    struct Case {
        std::string text;
        AmountUnit unit;
        const char* error;
        const char* nlirma;
    };
    // A comma passes only as a thousands separator, with digits before it and exactly three after
    // it, and never behind the point. In LRM a misplaced one is reported as a decimal comma, but
    // in nlirma, which has no decimals, 12,34 is merely invalid. The 200 nines show that length is
    // bounded too.
    const Case cases[] = {
        {"0,5", AmountUnit::Lrm, kDecimalComma, nullptr},
        {"1,23", AmountUnit::Lrm, kDecimalComma, nullptr},
        {"1.5,0", AmountUnit::Lrm, kDecimalComma, nullptr},
        {"1,0000", AmountUnit::Lrm, kDecimalComma, nullptr},
        {"1.2.3", AmountUnit::Lrm, kTwoPoints, nullptr},
        {"1..", AmountUnit::Lrm, kTwoPoints, nullptr},
        {"0.0000000019", AmountUnit::Lrm, kTooManyDecimals, nullptr},
        {"1.5", AmountUnit::Nlirma, kWholeNlirma, nullptr},
        {"12,34", AmountUnit::Nlirma, kInvalid, nullptr},
        {"", AmountUnit::Lrm, kEmpty, nullptr},
        {" \t", AmountUnit::Nlirma, kEmpty, nullptr},
        {",100", AmountUnit::Lrm, kDecimalComma, nullptr},
        {"1,000,", AmountUnit::Lrm, kDecimalComma, nullptr},
        {std::string(200, '9'), AmountUnit::Lrm, kInvalid, nullptr},
        // Accepted: grouping commas, at most nine decimals, blanks around, a sign in front.
        {"1,234,567.123456789", AmountUnit::Lrm, "", "1234567123456789"},
        {" 0.5 ", AmountUnit::Lrm, "", "500000000"},
        {"2.", AmountUnit::Lrm, "", "2000000000"},
        {"1,000", AmountUnit::Nlirma, "", "1000"},
        {"-3", AmountUnit::Nlirma, "", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AmountReading reading = readAmount(c.text, c.unit);
        EXPECT_EQ(reading.error, c.error);
        EXPECT_EQ(reading.amount.has_value(), c.nlirma != nullptr);
        // The guard keeps a failed expectation above from leading to a read of an empty optional.
        if (c.nlirma && reading.amount) EXPECT_EQ(reading.amount->str(), c.nlirma);
    }
}

TEST(AmountReader, ExactLrmKeepsEveryDecimal) {
    EXPECT_EQ(formatLrmExact(Amount("1000000001")), "1.000000001");
    EXPECT_EQ(formatLrmExact(Amount("1234500000000")), "1,234.5");
    EXPECT_EQ(formatLrmExact(Amount(0)), "0");
    EXPECT_EQ(formatLrmExact(Amount(1)), "0.000000001");
    // These texts already have grouping commas and no trailing zeros, so they can come back letter
    // for letter; 1.50 would return as 1.5.
    for (const char* text : {"1.999999999", "1,234.5", "0.000000001", "7"}) {
        EXPECT_EQ(formatLrmExact(parseLrm(text)), text) << "the exact form reads back the same";
    }
}
