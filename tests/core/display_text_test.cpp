#include "core/display_text.h"

#include <gtest/gtest.h>

using namespace lirma;

TEST(DisplayText, NodeTextIsMadeSafeToShow) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    const std::string a301(301, 'a');
    const std::vector<Case> cases = {
        {"account sequence mismatch", 300, "account sequence mismatch"},
        // Bidi overrides and isolates would show "lirma1...exe.txt" reversed around them.
        {"pay \u202Etxt.exe\u202C now", 300, "pay txt.exe now"},
        {"\u2066lirma1abc\u2069\u200E\u200F\u061C", 300, "lirma1abc"},
        {"zero\u200Bwidth\uFEFF", 300, "zerowidth"},
        {"tab\tand\nline", 300, "tab\tand\nline"},
        {"bell\x07\x1b[31mred", 300, "bell  [31mred"},
        {"bad \xff\xfe utf8", 300, "bad \uFFFD\uFFFD utf8"},
        {"<b>markup</b> &amp;", 300, "<b>markup</b> &amp;"},  // left to the plain-text label
        {a301, 300, std::string(300, 'a') + "..."},
        {std::string(300, 'a'), 300, std::string(300, 'a')},
        // Characters, not bytes or UTF-16 units, are counted; stripped ones do not count.
        {"\U0001F600\U0001F600\U0001F600", 2, "\U0001F600\U0001F600..."},
        {"\u202E\u202E\u202Eab", 2, "ab"},
        {"", 300, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(displayText(c.in, c.max), c.out) << c.in;

    // A huge text is not decoded whole, and still ends up cut.
    const std::string huge(50u << 20, 'x');
    EXPECT_EQ(displayText(huge), std::string(300, 'x') + "...");
}
