/*
 * Checks that bytes survive the trip to hex and base64 text and back, that malformed text throws,
 * and that errorText words a failure by its exception type.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/errors.h"

using namespace lirma;

TEST(Bytes, HexAndBase64RoundTrip) {
    struct Case {
        const char* hex;
        const char* base64;
    };
    for (const Case& c : {Case{"", ""}, Case{"00", "AA=="}, Case{"0a0b", "Cgs="},
                          Case{"deadbeef01", "3q2+7wE="}}) {
        Bytes bytes = fromHex(c.hex);
        EXPECT_EQ(toHex(bytes), c.hex);
        EXPECT_EQ(toBase64(bytes), c.base64);
        EXPECT_EQ(fromBase64(c.base64), bytes);
    }
}

TEST(Bytes, MalformedTextFails) {
    EXPECT_THROW(fromHex("abc"), LirmaException);
    EXPECT_THROW(fromHex("zz"), LirmaException);
    // Padding is required: three characters without the closing = are refused, and so is a
    // character outside the alphabet even when the length is right.
    EXPECT_THROW(fromBase64("abc"), LirmaException);
    EXPECT_THROW(fromBase64("a!c="), LirmaException);
}

TEST(Errors, OwnFailuresReadWithExceptionPrefix) {
    EXPECT_EQ(errorText(LirmaException("No active node")), "Exception: No active node");
    EXPECT_EQ(errorText(HttpException(404, "Not Found")), "Not Found");
    EXPECT_EQ(errorText(std::make_exception_ptr(LirmaException("x"))), "Exception: x");
}
