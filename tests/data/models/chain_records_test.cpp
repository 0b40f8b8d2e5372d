/*
 * JSON answers of a chain node are read into typed records here, and the tests pin down two ways
 * of treating bad input. The record readers for proposals and unbonding entries put an empty or
 * zero default in place of a member they cannot read. The response readers for amounts and lists
 * throw LirmaException when an entry has the wrong shape, so a broken answer cannot pass for a
 * balance of 0. Larger sets of cases are tables of JSON text and expected result, with
 * SCOPED_TRACE naming the row that failed.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "data/models/balance_model.h"
#include "data/models/json_read.h"
#include "data/models/proposal_model.h"
#include "data/models/unbonding_entry.h"
#include "data/models/validator_info.h"

namespace lirma {
namespace {

TEST(ProposalItem, ReadsAProposal) {
    const auto item = ProposalItem::fromJson(Json::parse(R"({
        "id": "12", "title": "Raise limits", "summary": "why", "status": "PROPOSAL_STATUS_VOTING_PERIOD",
        "proposer": "lirma1p", "submit_time": "2024-01-01T00:00:00Z", "metadata": "",
        "voting_start_time": "2024-05-01T10:00:00.5Z", "voting_end_time": "2024-05-03T10:00:00+02:00",
        "final_tally_result": {"yes_count": "10", "abstain_count": "1", "no_count": "x", "no_with_veto_count": "100000000000000000000000"},
        "messages": [{"@type": "/cosmos.gov.v1.MsgExecLegacyContent"}, {"@type": "ignored"}]})"));
    EXPECT_EQ(item.id, "12");
    EXPECT_EQ(item.title, "Raise limits");
    EXPECT_TRUE(item.isVotingPeriod());
    EXPECT_FALSE(item.isPassed());
    // The first message gives the proposal its type; the second one in the list has no effect.
    EXPECT_EQ(item.messageType, "/cosmos.gov.v1.MsgExecLegacyContent");
    ASSERT_TRUE(item.votingStartTime);
    EXPECT_EQ(item.votingStartTime->toUTC().toString(Qt::ISODateWithMs).toStdString(),
              "2024-05-01T10:00:00.500Z");
    ASSERT_TRUE(item.votingEndTime);
    // The +02:00 offset is applied, so 10:00 in the text is 08:00 in UTC.
    EXPECT_EQ(item.votingEndTime->toUTC().toString(Qt::ISODate).toStdString(),
              "2024-05-03T08:00:00Z");
    EXPECT_EQ(item.finalTallyResult.noCount, 0);
    // The unreadable no_count adds 0, so the sum is 10 + 1 + 0 plus the veto count, a value beyond
    // 64 bits that must stay exact.
    EXPECT_EQ(item.finalTallyResult.totalVotes().str(), "100000000000000000000011");
}

TEST(ProposalItem, FallsBackOnMissingOrMalformedMembers) {
    struct Case {
        const char* json;
        std::string id, messageType;
        bool hasEnd;
    };
    // Numbers given as an id are kept in text form: 42 becomes "42" and 1e300 becomes "1e+300",
    // while null becomes empty. An end time is dropped when it is empty, unreadable or not a real
    // day such as 30 February, but a date without a time is accepted. The message type needs a
    // list whose first entry is an object with "@type".
    const std::vector<Case> cases = {
        {R"({"id": 42, "messages": []})", "42", "", false},
        {R"({"id": null, "voting_end_time": ""})", "", "", false},
        {R"({"voting_end_time": "no date", "final_tally_result": "none"})", "", "", false},
        {R"({"voting_end_time": "2024-02-30T00:00:00Z", "messages": {"@type": "x"}})", "", "",
         false},
        {R"({"voting_end_time": "2024-02-28", "messages": [{"type": "x"}]})", "", "", true},
        {R"([1, 2])", "", "", false},
        {R"({"id": 1e300, "messages": [5]})", "1e+300", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its
        // own and the checks below need the result.
        ProposalItem item;
        ASSERT_NO_THROW(item = ProposalItem::fromJson(Json::parse(c.json)));
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.messageType, c.messageType);
        EXPECT_EQ(item.votingEndTime.has_value(), c.hasEnd);
        EXPECT_EQ(item.finalTallyResult.totalVotes(), 0);
    }
}

TEST(UnbondingEntry, ReadsAmountAndEpoch) {
    struct Case {
        const char* json;
        std::string amount;
        std::int64_t epoch;
    };
    // Both members may be a JSON number or a digit string. The amount must sit inside a coin
    // object, so a bare "1500" reads as 0, and so does the negative "-5". An epoch that is not a
    // number or does not fit 64 bits reads as 0 too.
    for (const auto& c : std::vector<Case>{
             {R"({"amount": {"denom": "nlirma", "amount": "1500"}, "completion_epoch": "88"})",
              "1500", 88},
             {R"({"amount": {"amount": 7}, "completion_epoch": 9})", "7", 9},
             {R"({"amount": "1500", "completion_epoch": "soon"})", "0", 0},
             {R"({})", "0", 0},
             {R"("junk")", "0", 0},
             {R"({"amount": {"amount": "-5"}, "completion_epoch": "99999999999999999999"})", "0",
              0},
         }) {
        SCOPED_TRACE(c.json);
        const auto entry = UnbondingEntry::fromJson(Json::parse(c.json));
        EXPECT_EQ(entry.amount.str(), c.amount);
        EXPECT_EQ(entry.completionEpoch, c.epoch);
    }
}

TEST(ValidatorInfo, ReadsTheJailFlagOrNothing) {
    struct Case {
        const char* json;
        std::optional<bool> jailed;
    };
    // Three outcomes must stay apart. A validator object whose flag is missing or not a boolean
    // counts as not jailed, so the string "true" gives false. Without a validator object, or with
    // a non-zero code, there is no answer at all, even if the reply with code 5 also carries a
    // jailed validator.
    for (const auto& c : std::vector<Case>{
             {R"({"validator": {"jailed": true}})", true},
             {R"({"validator": {"jailed": false}})", false},
             {R"({"validator": {"jailed": "true"}})", false},
             {R"({"validator": {}})", false},
             {R"({"code": 0, "validator": {"jailed": true}})", true},
             {R"({"code": 5, "message": "validator not found", "details": []})", std::nullopt},
             {R"({"code": 5, "validator": {"jailed": true}})", std::nullopt},
             {R"({"validator": null})", std::nullopt},
             {R"({"validator": "x"})", std::nullopt},
             {R"({})", std::nullopt},
             {R"([])", std::nullopt},
         }) {
        SCOPED_TRACE(c.json);
        const auto info = ValidatorInfo::fromResponse(Json::parse(c.json));
        // The flag is wrapped in an optional so that "not jailed" and "no answer" compare as
        // different values.
        EXPECT_EQ(info ? std::optional<bool>(info->jailed) : std::nullopt, c.jailed);
    }
}

TEST(NodeAnswers, AmountReadersTakeOurDenominationOrFail) {
    struct Case {
        const char* name;
        // The three readers share this signature, so one table can drive them through a plain
        // function pointer.
        Amount (*read)(const Json&);
        const char* json;
        std::optional<std::string> amount;  // nothing: the reader fails
    };
    // A missing member does not mean the same to the three readers: without "balances" the
    // spendable reader fails, while an absent "total_amount" is a vesting amount of 0. An empty
    // list, or one with other denominations alone, is 0. These readers are stricter than
    // UnbondingEntry: the spendable amount 5 as a JSON number fails, where the unbonding entry
    // takes 7.
    const std::vector<Case> cases = {
        {"spendable after another denom", spendableFromResponse,
         R"({"balances": [{"denom": "uother", "amount": "5"}, {"denom": "nlirma", "amount": "1000000000"}]})",
         "1000000000"},
        {"spendable empty", spendableFromResponse, R"({"balances": []})", "0"},
        {"spendable missing list", spendableFromResponse, R"({"pagination": {}})", std::nullopt},
        {"spendable list is an object", spendableFromResponse, R"({"balances": {}})", std::nullopt},
        {"spendable numeric amount", spendableFromResponse,
         R"({"balances": [{"denom": "nlirma", "amount": 5}]})", std::nullopt},
        {"spendable bad digits", spendableFromResponse,
         R"({"balances": [{"denom": "nlirma", "amount": "5x"}]})", std::nullopt},
        {"spendable entry not an object", spendableFromResponse, R"({"balances": [7]})",
         std::nullopt},
        {"vesting", vestingFromResponse,
         R"({"total_amount": [{"denom": "nlirma", "amount": "77"}]})", "77"},
        {"vesting absent", vestingFromResponse, R"({})", "0"},
        {"vesting other denom", vestingFromResponse,
         R"({"total_amount": [{"denom": "x", "amount": "1"}]})", "0"},
        {"vesting bad", vestingFromResponse,
         R"({"total_amount": [{"denom": "nlirma", "amount": "-1"}]})", std::nullopt},
        {"vesting not a list", vestingFromResponse, R"({"total_amount": "77"})", std::nullopt},
        {"collateral", collateralFromResponse,
         R"({"amount": {"denom": "nlirma", "amount": "250"}})", "250"},
        {"collateral missing", collateralFromResponse, R"({"amount": {}})", "0"},
        {"collateral not integer", collateralFromResponse, R"({"amount": {"amount": "2.5"}})",
         std::nullopt},
        {"collateral amount not object", collateralFromResponse, R"({"amount": "250"})",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = Json::parse(c.json);
        if (c.amount) {
            EXPECT_EQ(c.read(answer).str(), *c.amount);
        } else {
            EXPECT_THROW(c.read(answer), LirmaException);
        }
    }
}

TEST(NodeAnswers, ListReaders) {
    // The empty object stays in the list as {0, 0}, because the entry reader fills in defaults; an
    // entry that is not an object, as below, fails the whole list.
    EXPECT_EQ(unbondingsFromResponse(Json::parse(
                  R"({"unbondings": [{"amount": {"amount": "3"}, "completion_epoch": "4"}, {}]})")),
              (std::vector<UnbondingEntry>{{3, 4}, {0, 0}}));
    EXPECT_TRUE(unbondingsFromResponse(Json::parse(R"({})")).empty());
    EXPECT_THROW(unbondingsFromResponse(Json::parse(R"({"unbondings": [1]})")), LirmaException);

    const auto proposals =
        proposalsFromResponse(Json::parse(R"({"proposals": [{"id": "2"}, {"id": "1"}]})"));
    ASSERT_EQ(proposals.size(), 2u);
    // The order of the answer is kept: id 2 stays ahead of id 1.
    EXPECT_EQ(proposals[0].id, "2");
    EXPECT_TRUE(proposalsFromResponse(Json::parse(R"({"pagination": null})")).empty());
    // One bad entry rejects the list, although the proposal before it is readable.
    EXPECT_THROW(proposalsFromResponse(Json::parse(R"({"proposals": [{"id": "2"}, "bad"]})")),
                 LirmaException);
    EXPECT_EQ(proposalFromResponse(Json::parse(R"({"proposal": {"id": "9"}})"))->id, "9");
    EXPECT_FALSE(proposalFromResponse(Json::parse(R"({"code": 5})")));
}

TEST(JsonRead, NumbersAndDates) {
    EXPECT_EQ(jsonread::parseAmount("010").value(), 10);  // decimal, never octal
    EXPECT_FALSE(jsonread::parseAmount("0x10"));
    EXPECT_FALSE(jsonread::parseAmount(" 1"));
    EXPECT_FALSE(jsonread::parseAmount(""));
    EXPECT_EQ(jsonread::parseInt64("-12").value(), -12);
    // One more than the largest signed 64-bit value, so it must be refused rather than wrap
    // around.
    EXPECT_FALSE(jsonread::parseInt64("9223372036854775808"));
    EXPECT_FALSE(jsonread::parseInt64("12a"));
    // Once a "T" follows the date, at least hours and minutes must come after it. A fraction needs
    // a digit after its point, an offset must be a possible one, and nothing may follow the zone.
    for (const char* bad :
         {"", "2024", "2024-01-01T", "2024-01-01T10", "2024-01-01T10:00:00.Z",
          "2024-01-01T10:00:00+25:00", "2024-01-01T10:00:00Zjunk", "2024-01-01X10:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(jsonread::parseDateTime(bad));
    }
    EXPECT_TRUE(jsonread::parseDateTime("2024-01-01 10:00"));
    // Nine fraction digits and an offset without a colon are both accepted.
    EXPECT_TRUE(jsonread::parseDateTime("2024-01-01T10:00:00.123456789-0530"));
}

}  // namespace
}  // namespace lirma
