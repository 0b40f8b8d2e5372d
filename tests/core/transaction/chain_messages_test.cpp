/*
 * Pins the exact bytes and type URLs of the chain messages, since the chain decodes what the
 * wallet encodes and a changed byte would change the transaction. Expected encodings are put
 * together as hex by two small helpers, independently of the production encoder, and compared with
 * each message's encode(). The remaining tests cover the vote options and the list and expiry of
 * the ML operations grants.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/bytes.h"
#include "core/transaction/msg_collateral.h"
#include "core/transaction/msg_grant.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/msg_unjail.h"
#include "core/transaction/msg_vote.h"
#include "core/transaction/protobuf_utils.h"

using namespace lirma;
using namespace std::chrono;

namespace {

const std::string kFrom = "lirma1kawjfxqpg7cj59vm7c2ug7rd2mszrn9mzmljvd";
const std::string kTo = "lirma1znxa49nz5svetk2ymdxsf083eu0ly5qh7vlyp8";

std::string hexOf(std::string_view text) { return toHex(toBytes(text)); }

// Length-delimited field with a one-byte length, as hex.
std::string field(int number, const std::string& hexValue) {
    // The key is the field number and wire type 2 in one byte, then the length in bytes, at two
    // hex digits each. Both stay one byte only for numbers up to 15 and values up to 127 bytes;
    // the largest value here, a grant with its nanos, has 98.
    const Bytes tag{static_cast<std::uint8_t>(number << 3 | 2),
                    static_cast<std::uint8_t>(hexValue.size() / 2)};
    return toHex(tag) + hexValue;
}

}  // namespace

TEST(ChainMessages, TypeUrlsAreTheChainsNames) {
    // Any time will do, as the type URL does not depend on the expiry.
    const auto at = system_clock::time_point{};
    const std::pair<std::shared_ptr<TxMessage>, std::string> cases[] = {
        {std::make_shared<MsgSend>(kFrom, kTo, "nlirma", "1"), "/cosmos.bank.v1beta1.MsgSend"},
        {std::make_shared<MsgVote>(1, kFrom, VoteOption::yes), "/cosmos.gov.v1.MsgVote"},
        {std::make_shared<MsgGrant>(kFrom, kTo, "/x", at), "/cosmos.authz.v1beta1.MsgGrant"},
        {std::make_shared<MsgUnjail>("lirmavaloper1x"), "/cosmos.slashing.v1beta1.MsgUnjail"},
        {std::make_shared<MsgDepositCollateral>(kFrom, "nlirma", "1"),
         "/inference.collateral.MsgDepositCollateral"},
        {std::make_shared<MsgWithdrawCollateral>(kFrom, "nlirma", "1"),
         "/inference.collateral.MsgWithdrawCollateral"},
    };
    for (const auto& [message, typeUrl] : cases) EXPECT_EQ(message->typeUrl(), typeUrl);
}

TEST(ChainMessages, SendCarriesOneNlirmaCoin) {
    const std::string coin = field(1, hexOf("nlirma")) + field(2, hexOf("1000000000"));
    // Spelled out once to check the helper itself: 0a 06 and the six letters, then 12 0a and the
    // ten digits. The amount travels as decimal text, not as a number.
    EXPECT_EQ(coin, "0a066e6c69726d61120a31303030303030303030");
    const std::string expected = field(1, hexOf(kFrom)) + field(2, hexOf(kTo)) + field(3, coin);
    EXPECT_EQ(toHex(MsgSend(kFrom, kTo, "nlirma", "1000000000").encode()), expected);
    // The coin's denomination is the chain's base one whatever the record says.
    EXPECT_EQ(toHex(MsgSend(kFrom, kTo, "uatom", "1000000000").encode()), expected);
}

TEST(ChainMessages, CollateralDepositAndWithdrawalShareTheirBytes) {
    const MsgDepositCollateral deposit(kFrom, "nlirma", "250000000000");
    const MsgWithdrawCollateral withdrawal(kFrom, "nlirma", "250000000000");
    EXPECT_EQ(toHex(deposit.encode()),
              field(1, hexOf(kFrom)) +
                  field(2, field(1, hexOf("nlirma")) + field(2, hexOf("250000000000"))));
    // The two differ only in their type URL, which is not part of these bytes.
    EXPECT_EQ(deposit.encode(), withdrawal.encode());
    EXPECT_EQ(toHex(MsgUnjail("lirmavaloper1abc").encode()), field(1, hexOf("lirmavaloper1abc")));
}

TEST(ChainMessages, VoteOptionsInOrderWithLabelsAndChainNumbers) {
    const std::pair<const char*, std::uint32_t> expected[] = {
        {"Yes", 1}, {"Abstain", 2}, {"No", 3}, {"No with Veto", 4}};
    ASSERT_EQ(kVoteOptions.size(), 4u);
    // The position matters: option i must carry the chain number i + 1, which the expected bytes
    // below rely on.
    for (std::size_t i = 0; i < kVoteOptions.size(); ++i) {
        EXPECT_EQ(voteOptionLabel(kVoteOptions[i]), expected[i].first);
        EXPECT_EQ(voteOptionNumber(kVoteOptions[i]), expected[i].second);
        // 08 is field 1 as a number, and 300 becomes ac 02: its low seven bits 0x2c with the
        // continuation bit, then 2. The key 18 is field 3, followed by the option as one byte.
        EXPECT_EQ(toHex(MsgVote(300, kFrom, kVoteOptions[i]).encode()),
                  "08ac02" + field(2, hexOf(kFrom)) + "180" + std::to_string(i + 1));
    }
    // Proposal 0 is still written.
    EXPECT_EQ(toHex(MsgVote(0, kFrom, VoteOption::no).encode()),
              "0800" + field(2, hexOf(kFrom)) + "1803");
}

TEST(ChainMessages, GrantTimestampKeepsMillisecondsOnly) {
    const auto whole = sys_days{year{2027} / January / 1};  // 1798761600 s
    // Key 08, then 1798761600 in five bytes, lowest seven bits first.
    const std::string secondsHex = "0880d9dbd906";
    struct Case {
        const char* what;
        system_clock::time_point expiration;
        std::string timestampHex;
    };
    // Nanos follow under key 10: 250 ms is 250000000, or 80 e5 9a 77. The third case adds 999
    // microseconds and must still give those bytes, so the time is cut down to the millisecond,
    // not rounded up to 251.
    const Case cases[] = {
        {"whole second: no nanos field", whole, secondsHex},
        {"250 ms: nanos written", whole + 250ms, secondsHex + "1080e59a77"},
        {"finer parts dropped", whole + 250ms + 999us, secondsHex + "1080e59a77"},
        {"999 ms", whole + 999ms, secondsHex + "10c08faedc03"},
    };
    for (const Case& c : cases) {
        // The authorization is wrapped with its type name in field 1 and its encoded content in
        // field 2; that content is itself a message whose field 1 is the permitted type URL.
        const std::string authorization =
            field(1, hexOf("/cosmos.authz.v1beta1.GenericAuthorization")) +
            field(2, field(1, hexOf("/inference.bls.MsgSubmitDealerPart")));
        const std::string grant = field(1, authorization) + field(2, c.timestampHex);
        EXPECT_EQ(
            toHex(
                MsgGrant(kFrom, kTo, "/inference.bls.MsgSubmitDealerPart", c.expiration).encode()),
            field(1, hexOf(kFrom)) + field(2, hexOf(kTo)) + field(3, grant))
            << c.what;
    }
}

TEST(ChainMessages, MlOpsGrantsCoverTheListWithOneExpiry) {
    // The odd time of day with its 535 ms shows that the expiry is counted from the exact moment
    // given, not from midnight or a whole second.
    const auto now = sys_days{year{2025} / March / 14} + 15h + 9min + 26s + 535ms;
    const auto grants = buildMlOpsGrants(kFrom, kTo, now);
    // Asserted before the loop and before front() and back(), which need a non-empty list.
    ASSERT_EQ(grants.size(), 27u);
    for (std::size_t i = 0; i < grants.size(); ++i) {
        EXPECT_EQ(grants[i].granter(), kFrom);
        EXPECT_EQ(grants[i].grantee(), kTo);
        EXPECT_EQ(grants[i].msgTypeUrl(), kMlOpsGrantTypeUrls[i]);
        // 730 days of 86400 seconds each; the same instant is expected for each grant.
        EXPECT_EQ(grants[i].expiration(), now + seconds(63'072'000));
        // A list entry that names the collateral or bank module fails here, so the grantee is not
        // given those messages.
        EXPECT_EQ(grants[i].msgTypeUrl().find("collateral"), std::string::npos);
        EXPECT_EQ(grants[i].msgTypeUrl().find("bank"), std::string::npos);
    }
    EXPECT_EQ(grants.front().msgTypeUrl(), "/inference.inference.MsgStartInference");
    EXPECT_EQ(grants.back().msgTypeUrl(), "/inference.bls.MsgSubmitGroupKeyValidationSignature");
}

TEST(ChainMessages, MlOpsGrantsLastSevenHundredThirtyDays) {
    // The first span covers 2025 and 2026, 365 days each, so it ends on the same calendar day.
    const std::pair<sys_days, sys_days> cases[] = {
        {year{2025} / January / 1, year{2027} / January / 1},
        // 2028 is a leap year, so 730 days fall one calendar day short of two years.
        {year{2027} / January / 1, year{2028} / December / 31},
    };
    for (const auto& [confirmed, expires] : cases) {
        EXPECT_EQ(buildMlOpsGrants(kFrom, kTo, confirmed).front().expiration(),
                  system_clock::time_point(expires));
    }
    // Without a time argument the grants start from the current one. It cannot be known exactly,
    // so the expiry is bracketed between clock readings taken before and after the call.
    const auto before = system_clock::now();
    const auto expiry = buildMlOpsGrants(kFrom, kTo).front().expiration();
    EXPECT_GE(expiry, before + seconds(63'072'000));
    EXPECT_LE(expiry, system_clock::now() + seconds(63'072'000));
}
