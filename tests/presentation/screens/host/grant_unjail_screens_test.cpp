/*
 * Covers granting ML permissions to a second address and freeing a jailed validator, both through
 * the host screens. A grant test enters an address, confirms it and reads the result page, and the
 * broadcast bytes show which messages went out. For unjailing, the node's validator answer decides
 * the card and whether the button works, while the simulated chain handles the transaction, so
 * serveJailed informs both. Each test gets a fresh fixture with a newly generated wallet, so
 * expected addresses are computed at run time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

#include "core/transaction/msg_grant.h"
#include "host_fixture.h"
#include "presentation/widgets/address_display.h"

namespace lirma {
namespace {

using test::FakeResponse;

class GrantTest : public test::HostFixture {};

TEST_F(GrantTest, AddressChecks) {
    start("/host/grant");
    // A valid address that is not the wallet's own, from which the two bad ones are made.
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    std::string foreign = other;
    // Replaces the five letters of "lirma". The bech32 checksum covers the prefix too, so this
    // address is wrong in both respects.
    foreign.replace(0, 5, "cosmos");  // another chain's prefix
    std::string broken = other;
    // An ending of "q" becomes "p" and any other becomes "q", so the last character changes
    // whatever was generated. Both letters belong to the bech32 alphabet, which leaves the
    // checksum as the only thing wrong.
    broken.back() = broken.back() == 'q' ? 'p' : 'q';  // checksum no longer matches

    // Blanks alone count as no input and ask for an address, instead of being called invalid.
    const std::pair<std::string, const char*> cases[] = {
        {"   ", "Enter operational key address"},
        {foreign, "Invalid Lirma address"},
        {broken, "Invalid Lirma address"},
    };
    for (const auto& [typed, error] : cases) {
        type("granteeField", QString::fromStdString(typed));
        click("continueButton");
        EXPECT_EQ(text("granteeError"), error) << typed;
        EXPECT_EQ(path(), "/host/grant");
    }

    // The wallet's own address, pasted with blanks around it.
    QApplication::clipboard()->setText(QString::fromStdString("  " + address + "\n"));
    click("pasteButton");
    // The blanks and the line end are already gone from the field after pasting, before Continue
    // is clicked.
    EXPECT_EQ(find<QLineEdit>("granteeField")->text(), QString::fromStdString(address));
    click("continueButton");
    // The address is well formed, so it passes the checks above and is refused only for being the
    // wallet's own.
    EXPECT_EQ(text("granteeError"), "Cannot grant permissions to yourself");

    QApplication::clipboard()->clear();
    click("pasteButton");  // nothing to paste changes nothing
    EXPECT_EQ(find<QLineEdit>("granteeField")->text(), QString::fromStdString(address));
}

TEST_F(GrantTest, OneTransactionCarriesAll27GrantsInOrder) {
    const std::string grantee = AddressService::fromMnemonic(MnemonicService::generate());
    fundAccount();
    start("/host");
    tap(await("entry_grant"));
    ASSERT_TRUE(app.reach("/host/grant"));
    // The field receives a blank on each side, and the confirmation page must hold the bare
    // address.
    type("granteeField", QString::fromStdString(" " + grantee + " "));
    click("continueButton");
    ASSERT_TRUE(app.reach("/host/grant/confirm"));
    EXPECT_EQ(text("expirationValue"), "2 years");
    EXPECT_EQ(text("permissionsValue"), "27 ML operations");
    EXPECT_EQ(find<AddressDisplay>("granteeValue")->address(), QString::fromStdString(grantee));
    // Qt reads a single "&" in a button's text as a shortcut mark, so the raw text doubles it and
    // shownText turns it back.
    EXPECT_EQ(test::shownText(find<QPushButton>("confirmButton")), "Confirm & Grant");

    click("confirmButton");
    ASSERT_TRUE(app.reach("/host/grant/result"));
    // Confirmed once the look-up by its hash finds it in a block.
    EXPECT_TRUE(test::waitUntil([&] { return text("resultHeading") == "Permissions Granted!"; }))
        << text("resultHeading").toStdString();
    EXPECT_EQ(text("resultHash"), QString::fromStdString(lastIncludedHash()));

    const auto sent = test::broadcastTransactions(node);
    ASSERT_EQ(sent.size(), 1u);
    // All grants travel in the one transaction, 27 messages under a single signature, matching the
    // count the confirmation page promised.
    EXPECT_EQ(test::occurrences(sent[0], MsgGrant::kTypeUrl), 27u);
    EXPECT_TRUE(test::endsInOneSignature(sent[0]));
    // Each search starts where the last match ended, so a permission that stands before its
    // predecessor is not found, even though the transaction contains it.
    std::size_t at = 0;
    for (std::string_view url : kMlOpsGrantTypeUrls) {
        // Each permission's type URL follows the previous one's.
        const std::string marker = std::string(url);
        at = sent[0].find(marker, at);
        // This has to stop the test: adding a length to npos wraps round to a small offset, and
        // the next search would start near the beginning again.
        ASSERT_NE(at, std::string::npos) << url;
        at += marker.size();
    }

    click("doneButton");  // back to the hub, past the confirmation and the address entry
    ASSERT_TRUE(app.reach("/host"));
}

TEST_F(GrantTest, FailedGrantRetriesWithTheAddressKept) {
    const std::string grantee = AddressService::fromMnemonic(MnemonicService::generate());
    fundAccount();
    refuseBroadcasts(4, "insufficient funds");
    start("/host/grant");
    type("granteeField", QString::fromStdString(grantee));
    click("continueButton");
    click("confirmButton");
    ASSERT_TRUE(app.reach("/host/grant/result"));
    EXPECT_EQ(text("resultHeading"), "Grant Failed");
    EXPECT_EQ(text("resultError"), "insufficient funds");
    click("retryButton");
    // Retry returns to the address entry and not to the confirmation, so the address can still be
    // changed before the next attempt.
    ASSERT_TRUE(app.reach("/host/grant"));
    EXPECT_EQ(find<QLineEdit>("granteeField")->text(), QString::fromStdString(grantee));
}

// One answer of the node about the validator, with what the screen must make of it. The cases fill
// the fields by position, so a change of order here has to be made in each of them.
struct JailCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // The HTTP status, which is separate from a "code" inside the body.
    int status;
    Json body;
    const char* answer;  // the card shown
    const char* message;
    // Whether the unjail button can be clicked.
    bool enabled;
};

class UnjailCheckTest : public test::HostFixture, public ::testing::WithParamInterface<JailCase> {};

TEST_P(UnjailCheckTest, CardFollowsTheChainsAnswer) {
    const JailCase& c = GetParam();
    // Registered before the screen opens, under the validator form of the wallet's own address,
    // which is the one the screen asks for.
    node.on(
        "GET",
        "/chain-api/cosmos/staking/v1beta1/validators/" + AddressService::toValoperAddress(address),
        FakeResponse::json(c.body, c.status));
    start("/host/unjail");
    auto* card = await("jailCard");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("answer").toString(), c.answer);
    EXPECT_EQ(card->findChild<QLabel*>("noticeText")->text(), c.message);
    EXPECT_EQ(text("validatorAddress"),
              QString::fromStdString(AddressService::toValoperAddress(address)));
    auto* button = await<QPushButton>("unjailButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(test::shownText(button), "Confirm & Unjail");
    EXPECT_EQ(button->isEnabled(), c.enabled);
}

// "Not found" comes in two shapes that must look alike: HTTP 404, and HTTP 200 with an error body
// that has a code but no validator. Only the jailed answer enables the button. The closing lambda
// names the tests, so the first ends in "/jailed".
INSTANTIATE_TEST_SUITE_P(
    Answers, UnjailCheckTest,
    ::testing::Values(
        JailCase{"jailed",
                 200,
                 {{"validator", {{"jailed", true}}}},
                 "jailed",
                 "Your validator is jailed. Send an unjail transaction to resume operations.",
                 true},
        JailCase{"free",
                 200,
                 {{"validator", {{"jailed", false}}}},
                 "notJailed",
                 "Your validator is not jailed. No action needed.",
                 false},
        JailCase{"unknown",
                 404,
                 {{"code", 5}, {"message", "not found"}},
                 "notFound",
                 "Validator not found on chain. Make sure your validator has been created.",
                 false},
        JailCase{"codeInBody",
                 200,
                 {{"code", 5}, {"message", "validator does not exist"}},
                 "notFound",
                 "Validator not found on chain. Make sure your validator has been created.",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

class UnjailTest : public test::HostFixture {
protected:
    // The node's answer makes the screen show the jailed card, and the chain's entry gives the
    // unjail transaction a validator to act on. The two are independent: changing the node's
    // answer later leaves the chain's entry alone.
    void serveJailed() {
        node.on("GET",
                "/chain-api/cosmos/staking/v1beta1/validators/" +
                    AddressService::toValoperAddress(address),
                FakeResponse::json({{"validator", {{"jailed", true}}}}));
        app.chain().addValidator(AddressService::toValoperAddress(address), true);
    }
};

TEST_F(UnjailTest, SucceedsAfterTheLookup) {
    serveJailed();
    fundAccount();
    start("/host");
    tap(await("entry_unjail"));
    ASSERT_TRUE(app.reach("/host/unjail"));
    click("unjailButton");
    // Confirmed once the look-up by its hash finds it in a block.
    EXPECT_TRUE(test::waitUntil([&] { return text("resultHeading") == "Unjail Successful"; }))
        << text("resultHeading").toStdString();
    EXPECT_EQ(text("resultHash"), QString::fromStdString(lastIncludedHash()));
    // At least one look-up, not exactly one, because the app may ask several times before the
    // transaction is found.
    EXPECT_GE(node.count("GET", "/chain-api/cosmos/tx/v1beta1/txs/" + lastIncludedHash()), 1u);
    const auto sent = test::broadcastTransactions(node);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(test::occurrences(sent[0], "/cosmos.slashing.v1beta1.MsgUnjail"), 1u);
    // The message must name the validator by its operator address, not by the account address.
    EXPECT_NE(sent[0].find(AddressService::toValoperAddress(address)), std::string::npos);
    click("doneButton");
    EXPECT_TRUE(app.reach("/host"));
}

TEST_F(UnjailTest, FailureOffersRetryBackToTheConfirmView) {
    serveJailed();
    fundAccount();
    refuseBroadcasts(5, "insufficient funds");
    start("/host/unjail");
    click("unjailButton");
    EXPECT_EQ(text("resultHeading"), "Unjail Failed");
    EXPECT_EQ(text("resultError"), "insufficient funds");
    click("retryButton");
    auto* button = await<QPushButton>("unjailButton");
    ASSERT_TRUE(button);
    // Retry comes back to a page that still knows the validator is jailed, so the button is usable
    // at once.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(find<QWidget>("jailCard")->property("answer").toString(), "jailed");
}

// The jail state is the chain's latest: asked again after an accepted unjail (reopening shows
// it freed) and on F5.
TEST_F(UnjailTest, TheJailStateFollowsAnUnjailAndF5) {
    serveJailed();
    fundAccount();
    start("/host");
    tap(await("entry_unjail"));
    ASSERT_TRUE(app.reach("/host/unjail"));
    // Looks the card up on each call, since reopening the screen builds a new one. While no card
    // is visible it gives an empty string, and the polls below simply go on.
    auto answer = [&] {
        QWidget* card = find<QWidget>("jailCard");
        return card ? card->property("answer").toString() : QString();
    };
    // The first answer must be in before the node changes its mind, or the screen would open on
    // the later answer.
    ASSERT_TRUE(test::waitUntil([&] { return answer() == "jailed"; })) << answer().toStdString();
    const std::string path =
        "/chain-api/cosmos/staking/v1beta1/validators/" + AddressService::toValoperAddress(address);
    // Set before the click, so the question asked after the unjail gets the new answer however
    // early it comes.
    node.on("GET", path, FakeResponse::json({{"validator", {{"jailed", false}}}}));
    click("unjailButton");
    // Confirmed once the look-up by its hash finds it in a block.
    EXPECT_TRUE(test::waitUntil([&] { return text("resultHeading") == "Unjail Successful"; }))
        << text("resultHeading").toStdString();
    click("doneButton");
    ASSERT_TRUE(app.reach("/host"));
    tap(await("entry_unjail"));
    ASSERT_TRUE(app.reach("/host/unjail"));
    EXPECT_TRUE(test::waitUntil([&] { return answer() == "notJailed"; })) << answer().toStdString();

    // Puts the node's answer back to jailed while the screen stays open, so only F5 can make the
    // card change.
    serveJailed();
    app.key(Qt::Key_F5);
    EXPECT_TRUE(test::waitUntil([&] { return answer() == "jailed"; })) << answer().toStdString();
}

}  // namespace
}  // namespace lirma
