/*
 * Checks the plain functions that turn a governance proposal's raw values into display text: time
 * left, status chip, message type, proposer, date and tally shares. They need no app or node; the
 * current time is passed in, so the countdown cases are exact however slowly the test runs.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "presentation/screens/host/proposal_presentation.h"

namespace lirma {
namespace {

TEST(ProposalTimeText, CountsDownWholeUnitsWhileVoting) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        qint64 secondsLeft;
        const char* text;
    };
    // Units are cut, not rounded: 54 hours are 2 days (48 h) and 6 h, and 59 min 59 s still reads
    // 59m. One second under 24 hours must drop to the hour format, and a time already past gives a
    // text without figures.
    const Case cases[] = {
        {54 * 3600, "Ends in 2d 6h"},
        {24 * 3600, "Ends in 1d 0h"},
        {90 * 60, "Ends in 1h 30m"},
        {59 * 60 + 59, "Ends in 59m"},
        {10, "Ends in 0m"},
        {-10, "Ending soon"},
        {24 * 3600 - 1, "Ends in 23h 59m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(proposalTimeText(true, now.addSecs(c.secondsLeft), now), c.text) << c.secondsLeft;
    }
}

TEST(ProposalTimeText, ClosedProposalsShowTheirLocalEndDate) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Noon local time is handed over as UTC, so the expected day appears only if the function
    // converts back to the system zone.
    const QDateTime end(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(proposalTimeText(false, end.toUTC(), now), "Ended 05.03.2025");
    // Another status whose end lies ahead still reads as ended.
    const QDateTime future(QDate(2099, 12, 31), QTime(12, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(proposalTimeText(false, future, now), "Ended 31.12.2099");
    EXPECT_EQ(proposalTimeText(false, std::nullopt, now), "");
    EXPECT_EQ(proposalTimeText(true, std::nullopt, now), "");
}

TEST(ProposalPresentation, StatusChipsAndReadableTexts) {
    EXPECT_EQ(statusChip("PROPOSAL_STATUS_VOTING_PERIOD").label, "Active");
    EXPECT_EQ(statusChip("PROPOSAL_STATUS_PASSED").tone, ChipTone::Blue);
    EXPECT_EQ(statusChip("PROPOSAL_STATUS_REJECTED").label, "Rejected");
    // A status without a label of its own falls back to its name, without the prefix, in lower
    // case with spaces.
    EXPECT_EQ(statusChip("PROPOSAL_STATUS_DEPOSIT_PERIOD").label, "deposit period");
    EXPECT_EQ(statusChip("PROPOSAL_STATUS_FAILED").tone, ChipTone::Grey);
    EXPECT_EQ(statusChip("").label, "");

    EXPECT_EQ(readableMessageType("/cosmos.gov.v1.MsgExecLegacyContent"),
              "Msg Exec Legacy Content");
    EXPECT_EQ(readableMessageType("/brevicore.inference.MsgUpdateParams"), "Msg Update Params");
    EXPECT_EQ(readableMessageType("ABCdef"), "ABCdef");
    EXPECT_EQ(readableMessageType(""), "");

    EXPECT_EQ(shortProposer("lirma1abcdefghijklmn"), "lirma1abcdefghijklmn");  // 20: whole
    // The first 10 and last 6 characters stay around the dots.
    EXPECT_EQ(shortProposer("lirma1abcdefghijklmno"), "lirma1abcd...jklmno");  // 21: shortened

    const QDateTime at(QDate(2025, 3, 5), QTime(14, 7), QTimeZone::systemTimeZone());
    EXPECT_EQ(fullDateTime(at.toUTC()), "05.03.2025 14:07");
}

TEST(ProposalPresentation, TallyFiguresTruncate) {
    const Amount total = 3;
    EXPECT_EQ(tallyPercent(1, total), 33);
    EXPECT_EQ(tallyPercent(2, total), 66);
    EXPECT_EQ(tallyPercent(0, total), 0);
    // No votes at all means a total of zero, which must give 0 and not a division by zero.
    EXPECT_EQ(tallyPercent(0, 0), 0);
    EXPECT_DOUBLE_EQ(tallyFraction(0, 0), 0.0);
    EXPECT_NEAR(tallyFraction(2, total), 2.0 / 3.0, 1e-6);
    // Voting power far beyond 64 bits keeps its proportions.
    const Amount huge("1000000000000000000000000000000");
    EXPECT_EQ(tallyPercent(huge, huge * 4), 25);
    EXPECT_NEAR(tallyFraction(huge, huge * 4), 0.25, 1e-6);
}

}  // namespace
}  // namespace lirma
