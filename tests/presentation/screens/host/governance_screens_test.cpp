/*
 * Drives the governance list and the single-proposal screen against a fake node and a simulated
 * chain. The node's canned answers decide what the screens show, while the chain decides what
 * becomes of a broadcast vote, so the voting tests set up the proposal in both under one id.
 * Proposal answers must be in place before the screen that reads them opens, and a test that
 * replaces one later does so to prove that the screen asks again. From there a voting test picks
 * an option, submits it and reads the result page.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTimeZone>

#include "core/transaction/msg_vote.h"
#include "host_fixture.h"
#include "state/providers/governance_provider.h"

namespace lirma {
namespace {

using test::FakeResponse;

// A list address is kList, a status number and kListTail, so status 2 ends in
// "proposal_status=2&pagination.limit=50&pagination.reverse=true".
const std::string kList = "/chain-api/cosmos/gov/v1/proposals?proposal_status=";
const std::string kListTail = "&pagination.limit=50&pagination.reverse=true";
const std::string kOne = "/chain-api/cosmos/gov/v1/proposals/";

// Converting to UTC first keeps the instant of a local time and ends the text in "Z", so local and
// UTC inputs can be mixed.
std::string iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// Builds one proposal as the node would send it. Fields that are not defaults here, such as
// voting_end_time, stay absent unless `extra` brings them, which is how a proposal without an end
// time is made.
Json proposal(const std::string& id, const std::string& status, Json extra = Json::object()) {
    Json p = {{"id", id},
              {"title", "Proposal " + id},
              {"summary", "Raise the limit"},
              {"status", status},
              {"proposer", "lirma1proposeraddressxxxxxxxxxxxxxxxxxxxx"},
              {"messages", Json::array({{{"@type", "/cosmos.gov.v1.MsgExecLegacyContent"}}})}};
    // A key in `extra` that matches a default replaces it; other keys are added.
    for (auto& [k, v] : extra.items()) p[k] = v;
    return p;
}

class GovernanceTest : public test::HostFixture {
protected:
    // One proposal in voting, ending well ahead, with the tally yes 1, no 2.
    void serveVotingProposal(const std::string& id) {
        // Both times are relative to the clock, so voting is open whenever the test runs. The
        // node's answer and the chain's copy share this one reading and so agree on the period.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The tally here is fixed text and does not come from the chain's count. A test that needs
        // other numbers has to register a new answer for the same address.
        node.on(
            "GET", kOne + id,
            FakeResponse::json({{"proposal", proposal(id, "PROPOSAL_STATUS_VOTING_PERIOD",
                                                      {{"voting_start_time", iso(now.addDays(-1))},
                                                       {"voting_end_time", iso(now.addDays(2))},
                                                       {"final_tally_result",
                                                        {{"yes_count", "1"},
                                                         {"abstain_count", "0"},
                                                         {"no_count", "2"},
                                                         {"no_with_veto_count", "0"}}}})}}));
        // The chain holds it too, in voting, so it counts the votes sent.
        test::SimProposal held;
        // The chain takes the id as a number, so `id` has to be numeric: std::stoull throws when
        // it finds no digits to read.
        held.id = std::stoull(id);
        held.votingStartTime = iso(now.addDays(-1));
        held.votingEndTime = iso(now.addDays(2));
        app.chain().addProposal(held);
    }
    // Call this after the proposal's answer is registered. A failed ASSERT leaves only this
    // helper, so the calling test carries on with its next line.
    void openProposal(const std::string& id) {
        start("/host/governance/" + id);
        ASSERT_TRUE(await("proposalTitle"));
    }
};

TEST_F(GovernanceTest, ListSplitsTheTabsAndShowsTheTimeLeft) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Noon in the system's own zone, which iso() turns into UTC. In a zone one hour ahead, the
    // node sends 11:00 and the card still has to show 05.03.2025.
    const QDateTime ended(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::systemTimeZone());
    // 54 hours are 2 days and 6 hours. The 30 spare seconds cover the time until the card is
    // drawn; without them slightly less than 54 hours would be left, and the hours shown could
    // drop to 5.
    node.on("GET", kList + "2" + kListTail,
            FakeResponse::json(
                {{"proposals",
                  {proposal("7", "PROPOSAL_STATUS_VOTING_PERIOD",
                            {{"voting_end_time", iso(now.addSecs(54 * 3600 + 30))}})}}}));
    node.on("GET", kList + "3" + kListTail,
            FakeResponse::json({{"proposals", {proposal("5", "PROPOSAL_STATUS_PASSED")}}}));
    node.on(
        "GET", kList + "4" + kListTail,
        FakeResponse::json(
            {{"proposals",
              {proposal("6", "PROPOSAL_STATUS_REJECTED", {{"voting_end_time", iso(ended)}})}}}));
    start("/host");
    tap(await("entry_governance"));
    ASSERT_TRUE(app.reach("/host/governance"));
    ASSERT_TRUE(await("proposalCard_7"));

    // Collects the ids of the cards in one list, in the order findChildren gives them. It goes
    // through findAny because the lists of the tabs in the background are not visible, and find
    // would miss them.
    auto cardsIn = [&](const char* list) {
        std::vector<std::string> ids;
        for (QWidget* card : findAny(list)->findChildren<QWidget*>()) {
            if (card->objectName().startsWith("proposalCard_")) {
                // "proposalCard_" is 13 characters long, so what remains is the id.
                ids.push_back(card->objectName().mid(13).toStdString());
            }
        }
        return ids;
    };
    // Joining the answers by status 2, 3, 4 would give 7, 5, 6, so this order also shows that the
    // cards are not merely listed status by status.
    EXPECT_EQ(cardsIn("proposalList_all"), (std::vector<std::string>{"7", "6", "5"}));
    EXPECT_EQ(cardsIn("proposalList_active"), (std::vector<std::string>{"7"}));
    EXPECT_EQ(cardsIn("proposalList_closed"), (std::vector<std::string>{"6", "5"}));

    // A card without the label and a card with an empty one both give an empty string, so either
    // way of leaving the time out passes. The same card name occurs in several lists, and find
    // picks the visible one.
    auto timeOf = [&](const char* card) -> QString {
        auto* label = find(card)->findChild<QLabel*>("proposalTime");
        return label ? label->text() : QString();
    };
    EXPECT_EQ(timeOf("proposalCard_7"), "Ends in 2d 6h");
    EXPECT_EQ(timeOf("proposalCard_6"), "Ended 05.03.2025");
    EXPECT_EQ(timeOf("proposalCard_5"), "");  // passed without an end time
    EXPECT_EQ(find("proposalCard_6")->findChild<QLabel*>("statusChip")->text(), "Rejected");

    tap(find("proposalCard_7"));
    EXPECT_TRUE(app.reach("/host/governance/7"));
}

TEST_F(GovernanceTest, EmptyTabsSayWhatIsMissing) {
    start("/host/governance");  // the node knows no proposals at all
    ASSERT_TRUE(await("emptyProposals"));
    const std::pair<int, const char*> tabs[] = {
        {0, "No proposals found"}, {1, "No active proposals"}, {2, "No closed proposals"}};
    for (auto [index, wanted] : tabs) {
        // The index selects the tab, and text() then reads the label that is visible on it.
        find<QTabBar>("governanceTabs")->setCurrentIndex(index);
        EXPECT_EQ(text("emptyText"), wanted);
    }
}

TEST_F(GovernanceTest, VoteIsSignedWithTheChosenOptionAndShown) {
    serveVotingProposal("7");
    fundAccount();
    openProposal("7");

    // One vote of three is 33.3% and two of three are 66.7%. The shares are cut to whole numbers,
    // not rounded, so "no" reads 66% and the four add up to 99%.
    EXPECT_EQ(text("tallyPercent_yes"), "33%");
    EXPECT_EQ(text("tallyPercent_no"), "66%");
    EXPECT_EQ(text("tallyPercent_abstain"), "0%");
    EXPECT_EQ(text("tallyPercent_noWithVeto"), "0%");
    // Taken from the message's "@type": the part after the last dot, with a blank before each
    // inner capital.
    EXPECT_EQ(text("proposalType"), "Msg Exec Legacy Content");
    // The first ten and the last six characters of the address are kept.
    EXPECT_EQ(text("proposalProposer"), "lirma1prop...xxxxxx");
    EXPECT_EQ(find<QLabel>("statusChip")->text(), "Active");

    auto* submit = await<QPushButton>("submitVoteButton");
    ASSERT_TRUE(submit);
    EXPECT_FALSE(submit->isEnabled());  // nothing chosen yet
    click("voteOption_yes");
    click("voteOption_no");  // a later choice replaces the earlier one
    EXPECT_EQ(submit->text(), "Submit Vote");
    click("submitVoteButton");

    // Confirmed once the look-up by its hash finds it in a block.
    EXPECT_TRUE(test::waitUntil([&] { return text("resultHeading") == "Vote Submitted"; }))
        << text("resultHeading").toStdString();
    EXPECT_EQ(text("resultHash"), QString::fromStdString(lastIncludedHash()));
    const auto sent = test::broadcastTransactions(node);
    ASSERT_EQ(sent.size(), 1u);
    // Protobuf embeds a message as one unbroken run of bytes, so the encoded vote must occur
    // unchanged in the raw transaction. Expecting `no` proves that the first choice, `yes`, was
    // not the one signed.
    const Bytes vote = MsgVote(7, address, VoteOption::no).encode();
    EXPECT_NE(sent[0].find(std::string(vote.begin(), vote.end())), std::string::npos);
    EXPECT_TRUE(test::endsInOneSignature(sent[0]));
    // One vote asks for approval exactly once.
    EXPECT_EQ(biometrics->prompts, 1);

    click("doneButton");
    EXPECT_TRUE(app.reach("/host/governance"));
}

// The tally is the chain's latest: after an accepted vote the proposal is fetched again, and F5
// asks again at any time.
TEST_F(GovernanceTest, TheTallyFollowsAVoteAndF5) {
    serveVotingProposal("7");
    fundAccount();
    openProposal("7");
    // The old tally has to be on screen before the node's answer changes; otherwise the 50% below
    // could come from the first fetch.
    ASSERT_EQ(text("tallyPercent_yes"), "33%");

    // The chain counts the vote: yes 2, no 2.
    auto serveTally = [&](const char* yes, const char* no) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        node.on(
            "GET", kOne + "7",
            FakeResponse::json({{"proposal", proposal("7", "PROPOSAL_STATUS_VOTING_PERIOD",
                                                      {{"voting_start_time", iso(now.addDays(-1))},
                                                       {"voting_end_time", iso(now.addDays(2))},
                                                       {"final_tally_result",
                                                        {{"yes_count", yes},
                                                         {"abstain_count", "0"},
                                                         {"no_count", no},
                                                         {"no_with_veto_count", "0"}}}})}}));
    };
    // Replaced before the vote goes out, so the fetch that follows the vote finds the new count
    // however early it runs. Two of four votes make 50%.
    serveTally("2", "2");
    click("voteOption_yes");
    click("submitVoteButton");
    // Confirmed once the look-up by its hash finds it in a block.
    EXPECT_TRUE(test::waitUntil([&] { return text("resultHeading") == "Vote Submitted"; }))
        << text("resultHeading").toStdString();
    click("doneButton");
    ASSERT_TRUE(app.reach("/host/governance"));
    // Reopens the proposal in the same session, where a copy kept from the first visit would still
    // say 33%.
    router->push(routes::proposal, ProposalArgs{"7"});
    EXPECT_TRUE(test::waitUntil([&] { return text("tallyPercent_yes") == "50%"; }))
        << text("tallyPercent_yes").toStdString();

    // Three of four votes make 75%. The page stays open this time, so only F5 can bring the new
    // number in.
    serveTally("3", "1");
    app.key(Qt::Key_F5);
    EXPECT_TRUE(test::waitUntil([&] { return text("tallyPercent_yes") == "75%"; }))
        << text("tallyPercent_yes").toStdString();
}

// Voting closed between the node's check and the block: the block includes the vote with the
// module's refusal, and the result names the block and shows the hash that finds it there.
TEST_F(GovernanceTest, AVoteItsBlockRefusesNamesTheBlockAndKeepsItsHash) {
    serveVotingProposal("8");
    fundAccount();
    openProposal("8");
    test::SimulatedChain& chain = app.chain();
    // With instant blocks off, an accepted vote stays pending until produceBlock, which leaves a
    // gap for closing the proposal.
    chain.instantBlocks = false;
    click("voteOption_yes");
    click("submitVoteButton");
    // The vote must have passed the node's check before the status changes. Closing the proposal
    // sooner would have it refused at the broadcast, with no block to name.
    ASSERT_TRUE(test::waitUntil([&] { return chain.pendingCount() == 1u; }));
    // Status 3 is "passed", the number the list test asks for under PROPOSAL_STATUS_PASSED.
    chain.proposal(8).status = 3;
    ASSERT_TRUE(chain.produceBlock());

    EXPECT_TRUE(test::waitUntil([&] { return text("resultHeading") == "Vote Failed"; }))
        << text("resultHeading").toStdString();
    // The text is the block's height followed by the chain's own log, in which index 0 is the
    // transaction's first message and 8 is the proposal. The height is read after produceBlock, so
    // it is that of the block holding the vote.
    EXPECT_EQ(text("resultError"),
              QString("Failed in block %1: failed to execute message; message index: 0: 8: "
                      "inactive proposal")
                  .arg(chain.height()));
    EXPECT_EQ(text("resultHash"), QString::fromStdString(lastIncludedHash()));
    EXPECT_TRUE(find("retryButton"));
}

TEST_F(GovernanceTest, FailedVotesShowWhyAndRetryStartsOver) {
    // One way for a vote to fail. `script` gets the fixture as an argument because the table's
    // lambdas capture nothing, and `shown` is the exact error text expected.
    struct Case {
        const char* name;
        std::function<void(GovernanceTest&)> script;
        std::string shown;
    };
    const Case cases[] = {
        {"refused by the node",
         [](GovernanceTest& t) {
             t.fundAccount();
             t.refuseBroadcasts(5, "insufficient funds");
         },
         "insufficient funds"},
        {"unknown account",
         [](GovernanceTest& t) {
             // Nothing lifts the refusal set by the case before, yet this case expects its own
             // text: the vote stops at the account look-up and gets no further.
             t.node.on("GET", "/chain-api/cosmos/auth/v1beta1/accounts/" + t.address,
                       FakeResponse::error(404, "account not found", 5));
         },
         kVoteAccountNotFound},
    };
    serveVotingProposal("8");
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(*this);
        // Only the first case opens the proposal. The second continues on the page Retry led back
        // to, so anything left over from the failed vote would show.
        if (first) openProposal("8");
        first = false;
        click("voteOption_abstain");
        click("submitVoteButton");
        // No block is awaited for a refused vote, so reading the label is enough here, where the
        // successful votes poll until the heading changes.
        EXPECT_EQ(text("resultHeading"), "Vote Failed");
        EXPECT_EQ(text("resultError"), QString::fromStdString(c.shown));
        click("retryButton");
        auto* submit = await<QPushButton>("submitVoteButton");
        ASSERT_TRUE(submit);
        EXPECT_FALSE(submit->isEnabled());  // the choice is gone
        EXPECT_FALSE(find<QPushButton>("voteOption_abstain")->property("selected").toBool());
    }
}

TEST_F(GovernanceTest, CancelledPinCheckKeepsTheChoiceAndSendsNothing) {
    serveVotingProposal("9");
    fundAccount();
    // With the biometric check saying no, approval falls to the PIN screen.
    biometrics->succeed = false;
    openProposal("9");
    click("voteOption_yes");
    click("submitVoteButton");
    ASSERT_TRUE(app.reach("/auth/pin-verify"));
    router->pop();  // leaving the PIN screen without a result
    ASSERT_TRUE(app.reach("/host/governance/9"));
    auto* submit = await<QPushButton>("submitVoteButton");
    ASSERT_TRUE(submit);
    // Polled because the button becomes usable only once the abandoned attempt has ended.
    EXPECT_TRUE(test::waitUntil([&] { return submit->isEnabled(); }));
    EXPECT_EQ(submit->text(), "Submit Vote");
    EXPECT_TRUE(find<QPushButton>("voteOption_yes")->property("selected").toBool());
    EXPECT_TRUE(test::broadcastTransactions(node).empty());
}

TEST_F(GovernanceTest, ClosedOrMissingProposalsOfferNoVote) {
    node.on("GET", kOne + "3",
            FakeResponse::json({{"proposal", proposal("3", "PROPOSAL_STATUS_DEPOSIT_PERIOD")}}));
    openProposal("3");
    // This status has no short name such as "Active": the chip shows the raw value without its
    // prefix, in lower case and with blanks for underscores.
    EXPECT_EQ(find<QLabel>("statusChip")->text(), "deposit period");
    auto* card = await("votingEndedCard");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->findChild<QLabel*>("noticeText")->text(),
              "Voting has ended for this proposal.");
    // find does not wait, so this check means something only after the card above has appeared and
    // the page is built.
    EXPECT_FALSE(find("submitVoteButton"));

    router->go("/host/governance/404");  // the node answers 404
    EXPECT_EQ(text("proposalMessage"), "Proposal not found");
}

}  // namespace
}  // namespace lirma
