/*
 * The CSV export of the transaction history is checked from the inside out: first the quoting of
 * one field, then the text of an amount, then whole rows that combine both with the header. Rows
 * end in CR LF, and the address passed to write() decides whether a transfer counts as incoming.
 */
#include "data/models/tx_history_csv.h"

#include <gtest/gtest.h>

namespace lirma {
namespace {

const std::string kMe = "lirma1me";

// Quoting as RFC 4180 asks, every decimal of an amount, and node-written text that a spreadsheet
// would run as a formula made inert.
TEST(TxHistoryCsv, QuotesFieldsKeepsEveryDecimalAndDisarmsFormulas) {
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"", ""},
    };
    for (const auto& [in, out] : fields) EXPECT_EQ(TxHistoryCsv::field(in), out) << in;

    // Amounts count the smallest unit, and 1'000'000'000 of them make 1 LRM, hence nine decimals.
    // The last one exceeds 64 bits and is therefore built from a string.
    const std::vector<std::pair<Amount, std::string>> amounts = {
        {0, "0.000000000"},
        {1, "0.000000001"},
        {1'000'000'000, "1.000000000"},
        {Amount("123456789012345678901"), "123456789012.345678901"},
    };
    for (const auto& [in, out] : amounts) EXPECT_EQ(TxHistoryCsv::lrmWithAllDecimals(in), out);

    TxHistoryItem received;
    received.type = TxType::receive;
    // The leading "=" gets an apostrophe in front, and the quotes inside then force quoting of the
    // field.
    received.from = "=HYPERLINK(\"http://x\")";
    received.to = kMe;
    received.amount = 2'500'000'000;
    received.memo = "+1, -2";
    received.txhash = "ABC";
    received.height = 7;
    received.success = false;
    received.timestamp = QDateTime::fromString("2024-05-01T12:30:05+02:00", Qt::ISODate);
    TxHistoryItem vote;
    vote.type = TxType::vote;
    vote.memo = "VOTE_OPTION_YES";
    vote.to = "3";
    vote.txhash = "DEF";
    vote.timestamp = QDateTime::fromString("2024-05-01T00:00:00Z", Qt::ISODate);
    // Times are written in UTC, so 12:30:05+02:00 becomes 10:30:05Z. The vote leaves direction,
    // amount and unit blank, and its unset height and success show as 0 and success.
    EXPECT_EQ(TxHistoryCsv::write({received, vote}, kMe),
              TxHistoryCsv::header() +
                  "2024-05-01T10:30:05Z,received,in,2.500000000,LRM,"
                  "\"'=HYPERLINK(\"\"http://x\"\")\",\"'+1, -2\",ABC,7,failed\r\n"
                  "2024-05-01T00:00:00Z,vote,,,,3,,DEF,0,success\r\n");
}

}  // namespace
}  // namespace lirma
