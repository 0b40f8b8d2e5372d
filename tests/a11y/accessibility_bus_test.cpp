// What a screen reader finds of each screen, read through the real accessibility bus: the app's
// widgets under an X display with Qt's AT-SPI bridge on, and tests/a11y/read_tree.py walking the
// tree with pyatspi as an assistive program would. On every screen each interactive element has
// a name, and the controls a user needs are there under the role and name a user hears.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "presentation/navigation/routes.h"
#include "presentation/screens/host/host_fixture.h"
#include "support/known_wallet.h"

namespace lirma {
namespace {

using test::FakeResponse;

// Used in both directions: what the bus reported and what a test looks for. The empty default for
// actions lets an expectation such as {"label", addr} leave them out, which means that no action
// is demanded, not that the element must have none.
struct Element {
    std::string role;
    std::string name;
    std::vector<std::string> actions = {};
};

// The roles a user operates; each one must be named.
const std::set<std::string> kInteractiveRoles = {
    "push button",   "toggle button", "check box", "radio button", "text",
    "password text", "combo box",     "page tab",  "menu item",    "spin button",
};

const std::string kOne = "/chain-api/cosmos/gov/v1/proposals/";
const std::string kList = "/chain-api/cosmos/gov/v1/proposals?proposal_status=";
const std::string kListTail = "&pagination.limit=50&pagination.reverse=true";
// Stands in both fake answers and in the name expected of the governance card. Names are compared
// in full, so a card that cut this long title for the screen reader would fail.
const std::string kTitle = "Longer blocks for everyone on the network";

// Runs the app's widgets in this process and has another one read them back. A test calls show()
// to reach a screen and wait for one of its widgets, then expectScreen(), which takes a fresh
// reading through readTree() and compares it with the lists given.
class AccessibilityBus : public test::HostFixture {
protected:
    void SetUp() override {
        // All three are needed. The skip returns before the base fixture is set up, and gtest then
        // leaves out the test body, so a run without a display reports a skip and not a failure.
        if (QGuiApplication::platformName() != "xcb" ||
            qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            qEnvironmentVariableIsEmpty("LIRMA_READ_TREE")) {
            GTEST_SKIP() << "needs an X display, a session bus and the tree reader: ctest runs "
                            "it under xvfb-run through scripts/run-tests.sh";
        }
        HostFixture::SetUp();
    }

    // Every shown element of this process as the bus reports it.
    std::vector<Element> readTree() {
        test::waitFor(150);
        QProcess reader;
        // The script names Debian's interpreter, where python3-pyatspi is installed.
        reader.start(qEnvironmentVariable("LIRMA_READ_TREE"),
                     {QString::number(QCoreApplication::applicationPid())});
        // The reader's calls are answered by this event loop: wait without blocking it.
        const bool done =
            test::waitUntil([&] { return reader.state() == QProcess::NotRunning; }, 30000);
        // After 30 seconds the reader is killed and waited for, so that the QProcess is not
        // destroyed while its child still runs. A reader that could not start leaves no output,
        // and the check for an empty list in expectScreen() catches it.
        if (!done) {
            reader.kill();
            reader.waitForFinished();
        }
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(done) << "the tree reader did not finish";
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        std::vector<Element> found;
        // The reader prints one JSON object per line: {"role":"check
        // box","name":"LRM","actions":["Toggle"]} becomes Element{"check box", "LRM", {"Toggle"}}.
        // The piece after the last line break is empty and is skipped.
        for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            Element e{o["role"].toString().toStdString(), o["name"].toString().toStdString()};
            for (const QJsonValue& action : o["actions"].toArray()) {
                e.actions.push_back(action.toString().toStdString());
            }
            found.push_back(std::move(e));
        }
        return found;
    }

    // The shown screen: nothing interactive without a name, each expected element found (with
    // the actions it must offer), and nothing of a page that is not on top: a screen reader
    // reads every element the bus calls showing.
    void expectScreen(const std::string& screen, const std::vector<Element>& expected,
                      const std::vector<Element>& absent = {}) {
        SCOPED_TRACE(screen + " (" + path() + ")");
        const std::vector<Element> found = readTree();
        // Everything found, one line per element, such as "check box: LRM [Toggle]". A failure
        // prints it beside the missing element, so a changed name can be spotted at once.
        std::string all;
        for (const Element& e : found) {
            all += "\n  " + e.role + ": " + e.name;
            for (const std::string& action : e.actions) all += " [" + action + "]";
        }
        if (qEnvironmentVariableIsSet("LIRMA_DUMP_TREE")) {
            std::printf("== %s%s\n", screen.c_str(), all.c_str());
        }
        // With nothing read, the name check and the absent check below would pass without testing
        // anything. Being fatal, this leaves expectScreen() but not the test that called it.
        ASSERT_FALSE(found.empty());
        for (const Element& e : found) {
            if (kInteractiveRoles.count(e.role)) {
                EXPECT_FALSE(e.name.empty()) << "an unnamed " << e.role;
            }
        }
        // True when each wanted action is among those offered. Further actions do no harm, and an
        // empty list of wanted ones is met by every element, as all_of over nothing is true.
        auto offers = [](const Element& e, const std::vector<std::string>& actions) {
            return std::all_of(actions.begin(), actions.end(), [&](const std::string& a) {
                return std::find(e.actions.begin(), e.actions.end(), a) != e.actions.end();
            });
        };
        // Role, name and actions must meet in one and the same element. Only presence counts, not
        // how often it is found. Missing elements are reported without stopping, so one run lists
        // them all.
        for (const Element& want : expected) {
            bool present = false;
            for (const Element& e : found) {
                present |= e.role == want.role && e.name == want.name && offers(e, want.actions);
            }
            if (!present) {
                std::string actions;
                for (const std::string& a : want.actions) actions += " [" + a + "]";
                ADD_FAILURE() << "no " << want.role << " named \"" << want.name << "\"" << actions
                              << " among:" << all;
            }
        }
        // Here role and name alone decide; actions given in an absent element are ignored.
        for (const Element& stale : absent) {
            for (const Element& e : found) {
                if (e.role == stale.role && e.name == stale.name) {
                    ADD_FAILURE() << "a " << e.role << " \"" << e.name
                                  << "\" of another page is read as showing";
                }
            }
        }
    }

    // The first call starts the app at the route; later calls navigate in the same running app, so
    // the state of earlier screens carries over. waitFor is the object name of a widget that must
    // be there before the page is read. The ASSERT ends this method only, not the calling test.
    void show(const std::string& route, const char* waitFor) {
        if (!router) {
            start(route);
        } else {
            router->go(route);
        }
        ASSERT_TRUE(await(waitFor)) << waitFor << " on " << route;
    }
};

TEST_F(AccessibilityBus, EveryScreenIsReadByRoleAndName) {
    // In nlirma, with 1,000,000,000 to one LRM: the bus must read 12.345678901 LRM. All nine
    // decimals are used, so a rounded figure cannot match by chance.
    app.setBalance(address, 12'345'678'901);
    // One entry in the wallet's history, so that its rows are on the bus while it is shown.
    app.chain().pastSend(address, test::kOtherAddress, "1500000000", "", 20, 30);
    // The end of voting is reckoned from the current time, two days ahead, so that it lies in the
    // future whenever the test runs.
    node.on("GET", kOne + "7",
            FakeResponse::json(
                {{"proposal",
                  {{"id", "7"},
                   {"title", kTitle},
                   {"summary", "Raise the limit"},
                   {"status", "PROPOSAL_STATUS_VOTING_PERIOD"},
                   {"voting_end_time",
                    QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::ISODate).toStdString()},
                   {"final_tally_result",
                    {{"yes_count", "1"},
                     {"abstain_count", "0"},
                     {"no_count", "2"},
                     {"no_with_veto_count", "0"}}}}}}));

    node.on(
        "GET", kList + "2" + kListTail,
        FakeResponse::json(
            {{"proposals",
              {{{"id", "7"}, {"title", kTitle}, {"status", "PROPOSAL_STATUS_VOTING_PERIOD"}}}}}));
    const std::string addr = address;
    // Amounts are shown rounded and addresses shortened; both are read in full.
    const std::string fullBalance = "12.345678901 LRM (12,345,678,901 nlirma)";
    const std::string copyAddress = "Copy address " + addr;
    const QString card = QString::fromStdString("walletCard_" + walletId);

    show("/onboarding/create", "createButton");
    expectScreen("create",
                 {{"push button", "Create New Wallet"}, {"push button", "Import Existing Wallet"}});
    // The mode selector and the unit chips are operated like buttons: activate must work.
    show("/onboarding/import", "modeWords");
    // A combo box is expected under its current choice, here "24"; the wallet's "All" and the
    // settings' "System" and "5 minutes" follow the same rule.
    expectScreen("import", {{"check box", "Word by word", {"Toggle"}},
                            {"check box", "Paste phrase", {"Toggle"}},
                            {"combo box", "24"}});
    // The word-count list once opened and closed: its items go with it.
    auto* wordCount = qobject_cast<QComboBox*>(find("wordCountChoice"));
    ASSERT_NE(wordCount, nullptr);
    // The list has to be shown once for its items to have been there at all. Without this step the
    // checks that wordCountItems are absent would prove little.
    wordCount->showPopup();
    test::waitFor(100);
    wordCount->setCurrentIndex(0);
    wordCount->hidePopup();
    const std::vector<Element> wordCountItems = {
        {"list item", "12"}, {"list item", "15"}, {"list item", "24"}};
    // A page pushed over the import screen, which stays below it.
    router->push("/onboarding/backup");
    ASSERT_TRUE(await("confirmCheck"));
    expectScreen("backup over import", {{"check box", "I have written down the seed phrase"}},
                 wordCountItems);
    show("/onboarding/backup", "confirmCheck");
    expectScreen("backup",
                 {{"push button", "Back"}, {"check box", "I have written down the seed phrase"}},
                 wordCountItems);
    // This route takes the seed phrase as an argument, which show() with its bare path cannot
    // pass, so the wait is written out here.
    router->go(routes::onboardingName, NameWalletArgs{SecretText(std::string_view(phrase))});
    ASSERT_TRUE(await("nameField"));
    expectScreen("name", {{"text", "Wallet Name"}, {"push button", "Continue"}});
    // The array made by toUtf8() lives until the end of the whole statement, so the pointer stays
    // valid for all of show().
    show("/home", card.toUtf8().constData());
    // The card can be there before its balance is. The wait lasts until the label ends with its
    // unit, and looks up card and label anew on each try, so a card not yet built or since
    // replaced does no harm.
    ASSERT_TRUE(test::waitUntil([&] {
        QWidget* shown = find(card.toUtf8().constData());
        auto* balance = shown ? shown->findChild<QLabel*>("walletBalance") : nullptr;
        return balance && balance->text().endsWith("LRM");
    }));
    expectScreen("home", {{"push button", "Wallet Main"},
                          {"label", addr},
                          {"label", fullBalance},
                          {"push button", "Add Wallet"},
                          {"push button", "Nodes"},
                          {"push button", "Settings"},
                          {"push button", "Refresh"}});
    show("/wallet/" + walletId, "sendButton");
    expectScreen("wallet", {{"push button", copyAddress},
                            {"label", fullBalance},
                            {"push button", "Send"},
                            {"push button", "Receive"},
                            {"push button", "For Host"},
                            {"push button", "More"},
                            {"combo box", "All"}});
    // The host hub pushed over the wallet, whose history stays below it.
    router->push("/host");
    ASSERT_TRUE(await("entry_governance"));
    // The list item comes from the pastSend() above: 1500000000 nlirma read as -1.50 LRM, with the
    // other address shortened. It belongs to the wallet below and must not be read while the hub
    // covers it.
    expectScreen("host over wallet", {{"push button", "Collateral"}},
                 {{"combo box", "All"}, {"list item", "Sent, lirma1mjwm...mf84zx, -1.50 LRM"}});
    show("/send", "recipientField");
    expectScreen("send", {{"text", "Recipient Address"},
                          {"push button", "Paste"},
                          {"text", "Amount"},
                          {"push button", "MAX"},
                          {"check box", "LRM", {"Toggle"}},
                          {"check box", "nlirma", {"Toggle"}},
                          {"push button", "Continue"}});
    show("/receive", "addressDisplay");
    expectScreen("receive", {{"push button", copyAddress}, {"image", "QR code"}});
    show("/settings", "securityTile");
    expectScreen("settings", {{"push button", "Node Settings"},
                              {"push button", "Security"},
                              {"combo box", "System"},
                              {"check box", "Notify when funds arrive"},
                              {"push button", "Terms of Use"},
                              {"push button", "Privacy Policy"}});
    show("/settings/security", "changePinTile");
    expectScreen("security", {{"push button", "Change PIN"},
                              {"combo box", "5 minutes"},
                              {"check box", "Biometric Authentication"},
                              {"check box", "Erase wallets after failed PIN"}});
    show("/settings/nodes", "addNodeTile");
    expectScreen("nodes", {{"push button", "Refresh Nodes"}, {"push button", "Add Node"}});
    show("/host", "entry_governance");
    expectScreen("host",
                 {{"push button", "Collateral"},
                  {"push button", "Grant Permissions"},
                  {"push button", "Unjail"},
                  {"push button", "Governance"},
                  {"push button", "Tracker"}},
                 [&] {
                     // The word-count items plus the wallet's combo box, all from pages shown
                     // earlier.
                     std::vector<Element> stale = wordCountItems;
                     stale.push_back({"combo box", "All"});
                     return stale;
                 }());
    show("/host/collateral", "depositButton");
    expectScreen("collateral", {{"push button", "Deposit"}, {"push button", "Withdraw"}});
    show("/host/collateral/deposit", "amountField");
    expectScreen("deposit", {{"text", "Amount"}, {"push button", "Continue"}});
    show("/host/grant", "granteeField");
    expectScreen("grant", {{"text", "Operational Key Address"},
                           {"push button", "Paste"},
                           {"push button", "Continue"}});
    show("/host/unjail", "jailCard");
    expectScreen("unjail", {{"push button", "Confirm & Unjail"}});
    show("/host/governance", "proposalCard_7");
    expectScreen("governance", {{"page tab", "All"},
                                {"page tab", "Active"},
                                {"page tab", "Closed"},
                                {"push button", "Proposal #7: " + kTitle}});
    show("/host/governance/7", "voteOption_yes");
    expectScreen("proposal", {{"push button", "Yes"},
                              {"push button", "Abstain"},
                              {"push button", "No"},
                              {"push button", "No with Veto"},
                              {"push button", "Submit Vote"}});

    // Last: the set-PIN pad only shows while no PIN is stored.
    test::awaitTask(app.storage().eraseAll());
    // The erase before this takes away what the other screens rely on, so a check of a further
    // screen belongs above it. The route needs the phrase and the wallet's name, hence no show().
    router->go(routes::onboardingPin, SetPinArgs{SecretText(std::string_view(phrase)), "Main"});
    ASSERT_TRUE(await("numberPad"));
    expectScreen("set PIN",
                 {{"push button", "1"}, {"push button", "0"}, {"push button", "Delete"}});
}

}  // namespace
}  // namespace lirma
