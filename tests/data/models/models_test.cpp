/*
 * Checks the text forms of three value types: date-times as ISO text, and wallet and node records
 * as JSON. Values are built from fixed parts, written out, compared with exact text and read back,
 * so key order, digit counts and defaults are pinned down together. Bad input fails in two ways:
 * the date parser returns an empty optional, while the record decoders throw LirmaException. The
 * wallet decoder relies on the date form, since createdAt is stored as that same ISO text.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/network/node_model.h"
#include "data/models/local_date_time.h"
#include "data/models/wallet_model.h"

namespace lirma {
namespace {

// The fraction has three digits when the microseconds are whole milliseconds and six otherwise:
// 123000 gives .123, 123456 gives .123456, 1 gives .000001 and 0 gives .000.
TEST(LocalDateTimeTest, IsoTextRoundTripsToTheMicrosecond) {
    struct Case {
        LocalDateTime time;
        const char* text;
    };
    const Case cases[] = {
        {LocalDateTime::fromParts(2024, 3, 1, 9, 5, 7, 123000), "2024-03-01T09:05:07.123"},
        {LocalDateTime::fromParts(2024, 3, 1, 9, 5, 7, 123456), "2024-03-01T09:05:07.123456"},
        {LocalDateTime::fromParts(2024, 12, 31, 23, 59, 59, 1), "2024-12-31T23:59:59.000001"},
        {LocalDateTime::fromParts(1999, 1, 1), "1999-01-01T00:00:00.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.time.toIso(), c.text);
        EXPECT_EQ(LocalDateTime::parseIso(c.text), c.time) << c.text;
    }
    // A current time must survive too, which holds only if now() carries nothing finer than the
    // microseconds the text can show.
    auto now = LocalDateTime::now();
    EXPECT_EQ(LocalDateTime::parseIso(now.toIso()), now);
}

TEST(LocalDateTimeTest, ParsesOtherIsoFormsAndRejectsTheRest) {
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-01"), LocalDateTime::fromParts(2024, 3, 1));
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-01 10:20"),
              LocalDateTime::fromParts(2024, 3, 1, 10, 20));
    // The seventh digit is cut off, not rounded: .1234567 becomes 123456 microseconds, where
    // rounding would give 123457.
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-01T10:20:30.1234567"),
              LocalDateTime::fromParts(2024, 3, 1, 10, 20, 30, 123456));
    // A zoned time names one instant; it comes back as that instant's local wall time.
    auto utc = LocalDateTime::parseIso("2024-03-01T10:20:30Z");
    // 12:20:30 at +02:00 is 10:20:30 UTC. The two results are compared with each other because the
    // wall time itself depends on the zone of the machine running the test.
    auto shifted = LocalDateTime::parseIso("2024-03-01T12:20:30+02:00");
    ASSERT_TRUE(utc && shifted);
    EXPECT_EQ(*utc, *shifted);
    // Calendar limits count as well as shape: 2024 is a leap year, yet February 30 is still
    // refused. A dot without digits, a trailing letter and a two-digit year fail too.
    for (const char* bad : {"", "garbage", "2024-13-01T00:00:00", "2024-02-30", "2024-03-01T25:00",
                            "2024-03-01T10:20:30.", "2024-03-01T10:20:30x", "24-03-01"}) {
        EXPECT_FALSE(LocalDateTime::parseIso(bad)) << bad;
    }
}

TEST(WalletModelTest, JsonKeepsKeyOrderAndRoundTrips) {
    WalletModel wallet("1700000000000", "Main", "lirma1abc",
                       LocalDateTime::fromParts(2023, 11, 14, 22, 13, 20, 500250));
    EXPECT_EQ(wallet.toJsonText(), R"({"id":"1700000000000","name":"Main","address":"lirma1abc",)"
                                   R"("createdAt":"2023-11-14T22:13:20.500250"})");
    EXPECT_EQ(WalletModel::fromJsonText(wallet.toJsonText()), wallet);

    auto renamed = wallet.copyWith("Savings");
    EXPECT_EQ(renamed.name(), "Savings");
    EXPECT_EQ(renamed.id(), wallet.id());
    EXPECT_EQ(renamed.address(), wallet.address());
    EXPECT_EQ(renamed.createdAt(), wallet.createdAt());

    // Without a fourth argument the wallet takes the current time. The bounds are inclusive
    // because neighbouring clock readings may be equal.
    auto before = LocalDateTime::now();
    WalletModel fresh("1", "n", "a");
    EXPECT_LE(before, fresh.createdAt());
    EXPECT_LE(fresh.createdAt(), LocalDateTime::now());
}

TEST(WalletModelTest, DecodingIsStrict) {
    // Covers a missing key, a number or null where text belongs, an unreadable date, an array at
    // the top and text that is not JSON. They must all surface as the same exception type.
    const char* bad[] = {
        R"({"name":"n","address":"a","createdAt":"2024-01-01T00:00:00.000"})",
        R"({"id":1,"name":"n","address":"a","createdAt":"2024-01-01T00:00:00.000"})",
        R"({"id":"1","name":"n","address":null,"createdAt":"2024-01-01T00:00:00.000"})",
        R"({"id":"1","name":"n","address":"a","createdAt":"yesterday"})",
        R"({"id":"1","name":"n","address":"a"})",
        R"(["1","n","a"])",
        R"(not json)",
    };
    for (const char* text : bad) {
        EXPECT_THROW(WalletModel::fromJsonText(text), LirmaException) << text;
    }
    // A planted record nested a million levels deep is refused, not parsed into a stack overflow.
    EXPECT_THROW(WalletModel::fromJsonText(std::string(1'000'000, '[')), LirmaException);
    // Here the nesting starts inside a value, so the depth limit must also hold below an opening
    // object.
    EXPECT_THROW(NodeModel::fromJsonText("{\"url\":" + std::string(1'000'000, '[')),
                 LirmaException);
}

TEST(NodeModelTest, JsonOrderDefaultsAndCopies) {
    // The last argument is isChecking. It is true here so that the decoding below can show that
    // this state is not stored.
    NodeModel node("http://127.0.0.1:8000", "Node 1", true, 42, false, "lirma-mainnet", true, true,
                   true);
    EXPECT_EQ(node.toJsonText(),
              R"({"url":"http://127.0.0.1:8000","label":"Node 1","proxyMode":true,"latencyMs":42,)"
              R"("isSyncing":false,"chainId":"lirma-mainnet","isOnline":true,"isHealthy":true,)"
              R"("latestHeight":null,"blocksBehind":0,"isLagging":false})");
    auto back = NodeModel::fromJsonText(node.toJsonText());
    EXPECT_FALSE(back.isChecking());
    // The JSON has no key for isChecking, so the decoded node equals the original with that flag
    // cleared.
    EXPECT_EQ(back, node.copyWith(false));
    const NodeModel lagging =
        node.copyWith(false, {.isHealthy = false,
                              .latestHeight = std::optional<std::int64_t>(4100),
                              .blocksBehind = 40,
                              .isLagging = true});
    EXPECT_EQ(NodeModel::fromJsonText(lagging.toJsonText()), lagging);
    EXPECT_EQ(lagging.latestHeight(), 4100);

    // Null for chainId reads as an empty string. Absent keys give 0 or false, except proxyMode,
    // which defaults to true.
    auto minimal = NodeModel::fromJsonText(R"({"label":"L","url":"u","chainId":null})");
    EXPECT_EQ(minimal, NodeModel("u", "L", true, 0, false, "", false, false, false));

    // Fields not named in the braces keep the values of the source node; latency, syncing and
    // health change here.
    auto probed = node.copyWith(false, {.latencyMs = 7, .isSyncing = true, .isHealthy = false});
    EXPECT_EQ(probed, NodeModel("http://127.0.0.1:8000", "Node 1", true, 7, true, "lirma-mainnet",
                                true, false, false));
}

// Only url and label are required. An optional key may be absent, but a present one of the wrong
// type fails the whole record: 1.5 is not cut to 1, and neither "true" nor 1 passes for a boolean.
TEST(NodeModelTest, WrongTypesFailTheRecord) {
    const char* bad[] = {
        R"({"label":"L"})",
        R"({"url":"u"})",
        R"({"url":5,"label":"L"})",
        R"({"url":"u","label":"L","proxyMode":"true"})",
        R"({"url":"u","label":"L","latencyMs":1.5})",
        R"({"url":"u","label":"L","latencyMs":"12"})",
        R"({"url":"u","label":"L","chainId":3})",
        R"({"url":"u","label":"L","isHealthy":1})",
        R"({"url":"u","label":"L","latestHeight":"12"})",
        R"({"url":"u","label":"L","blocksBehind":1.5})",
        R"({"url":"u","label":"L","isLagging":"no"})",
        R"("u")",
    };
    for (const char* text : bad) {
        EXPECT_THROW(NodeModel::fromJsonText(text), LirmaException) << text;
    }
}

}  // namespace
}  // namespace lirma
