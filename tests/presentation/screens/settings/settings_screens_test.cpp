#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QToolButton>

#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/settings/address_book_screen.h"
#include "presentation/screens/settings/security_settings_screen.h"
#include "presentation/screens/settings/settings_screen.h"
#include "presentation/screens/settings/settings_tile.h"
#include "presentation/widgets/toggle_switch.h"
#include "state/providers/address_book_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/preferences_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fake_node.h"
#include "support/known_wallet.h"

namespace lirma {
namespace {

using test::AppHarness;

// The table fixes which condition wins when several hold. Offline beats lagging: the last row is
// 40 blocks behind but not online, and both texts say offline. A running check changes the line to
// "Checking..." while the part keeps the latency. With lagging set, 40 blocks behind is spelled
// out as a number, but 3 blocks behind gives just "Lagging". Syncing and plain unhealthy nodes
// share the part "not synced" and differ in the line.
TEST(NodeStatusWords, FollowTheNodeCondition) {
    struct Case {
        NodeModel node;
        QString part, line;
    };
    // url, label, proxy, latency, syncing, chain id, online, healthy, checking, ...
    const Case cases[] = {
        {NodeModel("u", "n", true, 85, false, "c", true, true), "85ms", "85ms"},
        {NodeModel("u", "n", true, 85, true, "c", true, false), "not synced", "Syncing..."},
        {NodeModel("u", "n", true, 85, false, "c", true, false), "not synced", "Not synced"},
        {NodeModel("u", "n", true, 0, false, "", false, false), "offline", "Offline"},
        {NodeModel("u", "n", true, 85, false, "c", true, true, true), "85ms", "Checking..."},
        // ..., latest height, blocks behind, lagging: far behind, or standing still
        {NodeModel("u", "n", true, 85, false, "c", true, false, false, 4000, 40, true),
         "40 blocks behind", "40 blocks behind"},
        {NodeModel("u", "n", true, 85, false, "c", true, false, false, 4000, 3, true), "Lagging",
         "Lagging"},
        {NodeModel("u", "n", true, 85, false, "c", false, false, false, 4000, 40, true), "offline",
         "Offline"},
    };
    for (const Case& c : cases) {
        // The part is the short form that fits inside other text, as in the brackets of the node
        // tile's subtitle; the line stands alone, hence its capital letter.
        EXPECT_EQ(nodeStatusPart(c.node), c.part);
        EXPECT_EQ(nodeStatusLine(c.node), c.line);
    }
}

struct SettingsFixture : ::testing::Test {
    // The home route has to exist before open() starts the app there; the tests add no route of
    // their own.
    SettingsFixture() { app.addRoute(routes::home.pattern); }
    std::shared_ptr<NodesNotifier> nodes() { return app.container().read(nodesProvider); }
    // The null test comes first because there may be no active node yet. A node still being
    // checked does not count, so callers see a settled latency and not the "Checking..." wording.
    bool probed() {
        const auto& s = nodes()->state();
        return s.activeNode && !s.activeNode->isChecking() && s.activeNode->isOnline();
    }
    // Over the home stand-in once the stored node has answered its probe.
    void open(const RouteDef<NoArgs>& route) {
        // The order matters: the page is pushed after the probe, so a test that reads the latency
        // or the marker colour at once finds the final values. Home stays below the pushed page,
        // which gives the back button somewhere to go.
        app.start("/home");
        test::waitUntil([&] { return probed(); });
        app.router().push(route);
        test::waitFor();
    }
    // GoogleTest builds a new fixture for each test, so nodes, preferences, secrets and opened
    // URLs do not carry over from one test to the next.
    AppHarness app;
};

TEST_F(SettingsFixture, SettingsNamesTheActiveNodeAndOpensThePages) {
    open(routes::settings);
    EXPECT_EQ(app.page()->title(), "Settings");
    auto* node = app.find<SettingsTile>("nodeSettingsTile");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(
        QRegularExpression(R"(^127\.0\.0\.1 \(\d+ms\)$)").match(node->subtitle()).hasMatch())
        << node->subtitle().toStdString();
    EXPECT_EQ(app.find<SettingsTile>("securityTile")->subtitle(), "PIN & biometrics");

    app.click("termsTile");
    app.click("privacyTile");
    // Asserted rather than expected, since the next two lines index the vector. The order of the
    // entries follows the order of the clicks.
    ASSERT_EQ(app.openedUrls.size(), 2u);
    EXPECT_EQ(app.openedUrls[0].path(), "/terms/");
    EXPECT_EQ(app.openedUrls[1].path(), "/privacy/");

    app.click("securityTile");
    EXPECT_EQ(app.path(), "/settings/security");
    app.click("backButton");
    app.click("nodeSettingsTile");
    EXPECT_EQ(app.path(), "/settings/nodes");
    app.click("backButton");
    // The earlier backButton clicks returned to a settings page that lay below. Here go() replaces
    // the stack instead of pushing, so the last click has no page to pop and must still end at
    // /home.
    app.router().go(routes::settings);  // nothing below: the fixed parent
    test::waitFor();
    app.click("backButton");
    EXPECT_EQ(app.path(), "/home");
}

// Follows one list from one node to two and back to one. The number in the object names is the
// row, so _0 is the stored node and _1 the added one. Deleting is offered with two nodes and
// withdrawn again when a single one is left.
TEST_F(SettingsFixture, NodeListWithMarkersAddDialogActivationAndDeletion) {
    open(routes::settingsNodes);
    EXPECT_EQ(app.find<QLabel>("nodeMarker_0")->property("color").toString(), "#4caf50");
    EXPECT_TRUE(app.text("nodeStatus_0").endsWith("ms"));
    EXPECT_EQ(app.text("nodeLabel_0"), "127.0.0.1");
    EXPECT_EQ(app.text("activeChip_0"), "Active");
    EXPECT_EQ(app.find("makeActive_0"), nullptr);
    EXPECT_EQ(app.find("deleteNode_0"), nullptr);  // the only node cannot go

    app.click("addNodeTile");
    EXPECT_EQ(app.text("dialogTitle"), "Add Node");
    EXPECT_TRUE(app.find<ToggleSwitch>("proxyModeSwitch")->isChecked());
    // Blanks count as an empty URL: the press on Add neither closes the dialog nor changes the
    // list.
    app.find<QLineEdit>("nodeUrlField")->setText("   ");
    app.click("dialogButton_add");
    EXPECT_NE(app.find("nodeUrlField"), nullptr);  // the dialog stays open
    EXPECT_EQ(nodes()->state().nodes.size(), 1u);
    // The spaces around the URL must be gone in the stored node. No label is typed, so the node
    // gets the default "Custom Node".
    app.find<QLineEdit>("nodeUrlField")->setText(" http://127.0.0.9:8000 ");
    // The switch starts on, so one click turns it off; the proxyMode() check below then shows that
    // the dialog reads the switch instead of using the default.
    app.click("proxyModeSwitch");
    app.click("dialogButton_add");
    ASSERT_EQ(nodes()->state().nodes.size(), 2u);
    // A copy, not a reference into the notifier's state, so it stays valid whatever happens to the
    // list afterwards.
    const NodeModel added = nodes()->state().nodes[1];
    EXPECT_EQ(added.url(), "http://127.0.0.9:8000");
    EXPECT_EQ(added.label(), "Custom Node");
    EXPECT_FALSE(added.proxyMode());
    EXPECT_EQ(app.find("nodeUrlField"), nullptr);

    // Two nodes: both can go, the active one included; the new one is not probed.
    EXPECT_NE(app.find("deleteNode_0"), nullptr);
    EXPECT_NE(app.find("deleteNode_1"), nullptr);
    EXPECT_EQ(app.text("nodeLabel_1"), "Custom Node");
    EXPECT_EQ(app.text("nodeStatus_1"), "Offline");
    EXPECT_EQ(app.find<QLabel>("nodeMarker_1")->property("color").toString(), "#f44336");

    // Activation moves the chip to row 1 and gives row 0 its makeActive button. The node has never
    // answered a probe, so being offline does not prevent it from becoming active.
    app.click("makeActive_1");
    EXPECT_EQ(app.text("activeChip_1"), "Active");
    EXPECT_NE(app.find("makeActive_0"), nullptr);
    EXPECT_EQ(nodes()->state().activeNode->url(), "http://127.0.0.9:8000");
    // Removes the node that is active at this moment. Row 0 is then the last node and loses its
    // delete button.
    app.click("deleteNode_1");
    ASSERT_EQ(nodes()->state().nodes.size(), 1u);
    EXPECT_EQ(app.find("deleteNode_0"), nullptr);
}

// A node URL must name a scheme the client speaks and a host; the dialog says so and stays
// open. A plain-http node other than the built-in ones is marked as unencrypted.
TEST_F(SettingsFixture, AddNodeRefusesUnusableUrlsAndMarksUnencryptedNodes) {
    open(routes::settingsNodes);
    app.click("addNodeTile");
    // findChild also returns hidden children, which is needed because the label is present but not
    // visible before the first refusal. The pointer is used through the whole loop, which works
    // because a refused URL leaves the same dialog open.
    auto* error = app.find("nodeUrlField")->parentWidget()->findChild<QLabel*>("nodeUrlError");
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isVisible());
    // Four different reasons for refusal: a scheme other than http or https, no scheme, no host,
    // and a query string. The last one has a valid scheme and host, so those two alone are not
    // enough.
    for (const char* unusable :
         {"ftp://127.0.0.9:8000", "127.0.0.9:8000", "https://", "http://127.0.0.9:8000/?x=1"}) {
        app.find<QLineEdit>("nodeUrlField")->setText(unusable);
        app.click("dialogButton_add");
        // Asserted because the next round dereferences the field again.
        ASSERT_NE(app.find("nodeUrlField"), nullptr) << unusable;  // the dialog stays open
        EXPECT_TRUE(error->isVisible()) << unusable;
        EXPECT_EQ(error->text(),
                  "Enter a URL that starts with http:// or https:// and names a host");
        EXPECT_EQ(nodes()->state().nodes.size(), 1u) << unusable;
    }
    // The same address as the last refused one without its query, so the query was what made the
    // difference.
    app.find<QLineEdit>("nodeUrlField")->setText("http://127.0.0.9:8000");
    app.click("dialogButton_add");
    ASSERT_EQ(nodes()->state().nodes.size(), 2u);
    EXPECT_EQ(app.find("nodeUnencrypted_0"), nullptr);  // the built-in node
    ASSERT_NE(app.find<QLabel>("nodeUnencrypted_1"), nullptr);
    EXPECT_EQ(app.text("nodeUnencrypted_1"), "unencrypted");

    app.click("addNodeTile");
    // Also a custom node, but with https: the mark depends on the scheme and not on the node
    // having been added by hand.
    app.find<QLineEdit>("nodeUrlField")->setText("https://127.0.0.10:8000");
    app.click("dialogButton_add");
    ASSERT_EQ(nodes()->state().nodes.size(), 3u);
    EXPECT_EQ(app.find("nodeUnencrypted_2"), nullptr);
}

TEST_F(SettingsFixture, RefreshShowsTheBusyIndicatorThenTheSortedList) {
    // The scan finds one more node through the participant list; nothing listens there.
    app.chain().setParticipantUrls({"http://127.0.0.2:9000"});
    open(routes::settingsNodes);
    // Set after open(), so the first probe is answered without delay. The 300 ms keep the node in
    // its checking state long enough for the polling below to see it.
    app.setStatus(AppHarness::statusAnswer().after(std::chrono::milliseconds(300)));
    app.click("refreshNodesButton");
    // The indicator takes the button's place, so a second refresh cannot be pressed while one is
    // running. The button's return is what marks the end of the scan further down.
    EXPECT_NE(app.find("nodesBusyIndicator"), nullptr);
    EXPECT_EQ(app.find("refreshNodesButton"), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return app.text("nodeStatus_0") == "Checking..."; }));
    EXPECT_NE(app.find("nodeChecking_0"), nullptr);

    // A longer limit than the default, because the scan also tries an address where nothing
    // listens.
    ASSERT_TRUE(test::waitUntil([&] { return app.find("refreshNodesButton") != nullptr; }, 20000));
    test::waitFor();
    EXPECT_EQ(app.find("nodesBusyIndicator"), nullptr);
    const std::string port = std::to_string(app.node().port());
    EXPECT_EQ(app.text("nodeUrl_0").toStdString(), "http://127.0.0.1:" + port);
    EXPECT_TRUE(app.text("nodeStatus_0").endsWith("ms"));
    EXPECT_EQ(app.text("nodeUrl_1").toStdString(), "http://127.0.0.2:" + port);
    // The node that failed to answer stands below the one that did.
    EXPECT_EQ(app.text("nodeStatus_1"), "Offline");
    EXPECT_EQ(app.find<QToolButton>("refreshNodesButton")->toolTip(), "Refresh Nodes");
}

TEST_F(SettingsFixture, ThemeAndArrivalNoticeAreStoredChoices) {
    open(routes::settings);
    auto* theme = app.find<QComboBox>("themeChoice");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->currentText(), "System");
    auto preferences = app.container().read(preferencesProvider);
    theme->setFocus();
    // End jumps to the last entry of the combo box, which has to be Dark; an entry added after it
    // would break this step.
    app.key(Qt::Key_End);
    ASSERT_TRUE(test::waitUntil([&] { return preferences->state().theme == ThemeChoice::Dark; }));
    // The notifier's state has already changed at this point; load() checks that the choice
    // reached the repository as well.
    EXPECT_EQ(app.container().read(preferencesRepositoryProvider)->load().theme, ThemeChoice::Dark);

    auto* notify = app.find<ToggleSwitch>("notifySwitch");
    ASSERT_NE(notify, nullptr);
    EXPECT_TRUE(notify->isChecked());
    app.click("notifySwitch");
    ASSERT_TRUE(test::waitUntil([&] { return !preferences->state().notifyOnReceive; }));
    EXPECT_FALSE(notify->isChecked());
}

struct SecurityFixture : SettingsFixture {
    // Goes through the Settings tile rather than straight to the route, so back leads to Settings.
    // It returns after isLoaded(), so that tests compare loaded values and not the switches'
    // initial positions.
    SecuritySettingsScreen* openSecurity() {
        open(routes::settings);
        app.click("securityTile");
        auto* screen = dynamic_cast<SecuritySettingsScreen*>(app.page());
        EXPECT_TRUE(test::waitUntil([&] { return screen->isLoaded(); }));
        return screen;
    }
    // Reads the raw secret store beneath the storage service. An empty result means the key was
    // never written, which tests must tell apart from a stored "false".
    std::optional<std::string> stored(const std::string& key) {
        const auto& items = app.secrets().items();
        auto it = items.find(key);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
};

TEST_F(SecurityFixture, EraseSwitchGoesOffOnlyWithThePinAndBiometricsStayHiddenWithoutHardware) {
    app.setPin("246810");
    openSecurity();
    auto* erase = app.find<ToggleSwitch>("eraseSwitch");
    ASSERT_NE(erase, nullptr);
    EXPECT_TRUE(erase->isChecked());  // nothing stored: on
    EXPECT_EQ(app.find("biometricTile"), nullptr);

    app.click("eraseSwitch");
    ASSERT_TRUE(app.reach("/auth/pin-verify"));
    app.click("backButton");
    ASSERT_TRUE(app.reach("/settings/security"));
    // Leaves time for work still pending after the return, so a late change of the switch or the
    // store would be caught by the two checks below.
    test::waitFor();
    EXPECT_TRUE(erase->isChecked()) << "leaving the PIN screen keeps the erase on";
    EXPECT_FALSE(stored("wipe_on_failed_attempts").has_value());

    app.click("eraseSwitch");
    ASSERT_TRUE(app.reach("/auth/pin-verify"));
    app.type("pinField", "246810");
    ASSERT_TRUE(test::waitUntil([&] { return !erase->isChecked(); }));
    EXPECT_EQ(stored("wipe_on_failed_attempts"), "false");
    // The raw string and the service's own reading are both checked, so the written form and the
    // parsed form must agree.
    EXPECT_FALSE(test::awaitTask(app.storage().isWipeOnFailedAttempts()));

    app.click("eraseSwitch");  // back on asks nothing
    ASSERT_TRUE(test::waitUntil([&] { return erase->isChecked(); }));
    EXPECT_EQ(app.path(), "/settings/security");
    EXPECT_EQ(stored("wipe_on_failed_attempts"), "true");
}

TEST_F(SecurityFixture, LockAfterOffersTheChoicesAndStoresThePickedOne) {
    openSecurity();
    auto* choice = app.find<QComboBox>("lockAfterChoice");
    ASSERT_NE(choice, nullptr);
    QStringList texts;
    for (int i = 0; i < choice->count(); ++i) texts << choice->itemText(i);
    EXPECT_EQ(texts, (QStringList{"Off", "1 minute", "5 minutes", "15 minutes", "60 minutes"}));
    EXPECT_EQ(choice->currentText(), "5 minutes");  // the default

    // Picked with the keyboard, as a user without a mouse would.
    choice->setFocus();
    // The box stands on "5 minutes", index 2 of the five entries; one step down is index 3, "15
    // minutes", stored as the number 15.
    app.key(Qt::Key_Down);
    ASSERT_TRUE(test::waitUntil(
        [&] { return app.container().read(preferencesProvider)->state().lockAfterMinutes == 15; }));
    EXPECT_EQ(choice->currentText(), "15 minutes");
    EXPECT_EQ(app.container().read(preferencesRepositoryProvider)->load().lockAfterMinutes, 15);
}

TEST_F(SecurityFixture, BiometricSwitchIsStoredOnlyAfterASuccessfulPrompt) {
    // Set before the page opens, since the tile is expected there as soon as the page has loaded.
    app.biometrics().available = true;
    openSecurity();
    ASSERT_NE(app.find("biometricTile"), nullptr);
    auto* biometric = app.find<ToggleSwitch>("biometricSwitch");
    EXPECT_FALSE(biometric->isChecked());

    app.click("biometricSwitch");  // the prompt fails
    EXPECT_EQ(app.biometrics().prompts, 1);
    EXPECT_FALSE(biometric->isChecked());
    EXPECT_FALSE(stored("biometric_enabled").has_value());

    // The earlier prompt failed because succeed was not yet set. This one is the second, and the
    // count must still be 2 at the end, after switching off.
    app.biometrics().succeed = true;
    app.click("biometricSwitch");
    ASSERT_TRUE(test::waitUntil([&] { return biometric->isChecked(); }));
    EXPECT_EQ(stored("biometric_enabled"), "true");

    app.click("biometricSwitch");  // off asks nothing
    ASSERT_TRUE(test::waitUntil([&] { return !biometric->isChecked(); }));
    EXPECT_EQ(stored("biometric_enabled"), "false");
    EXPECT_EQ(app.biometrics().prompts, 2);
}

TEST_F(SecurityFixture, ChangePinReportsTheOutcome) {
    app.setPin("246810");
    openSecurity();
    // Searches the whole window instead of the current page, because the notice is polled while
    // pages change. Without a label it gives an empty text, so polling can begin before the notice
    // appears.
    auto notice = [&] {
        auto* label = app.findIn<QLabel>(&app.window(), "noticeLabel");
        return label ? label->text() : QString();
    };
    app.click("changePinTile");
    ASSERT_EQ(app.path(), "/auth/pin-change");
    app.click("backButton");
    ASSERT_TRUE(test::waitUntil([&] { return notice() == "PIN not changed"; }));

    app.click("changePinTile");
    app.type("pinField", "246810");
    // Both steps use the same pinField. Waiting for the new title keeps the second PIN from being
    // typed into the step that asks for the current one.
    ASSERT_TRUE(test::waitUntil([&] { return app.text("pinTitle") == "Enter New PIN"; }));
    app.type("pinField", "135790");
    ASSERT_TRUE(test::waitUntil([&] { return notice() == "PIN changed"; }));
    EXPECT_EQ(app.path(), "/settings/security");
}

}  // namespace
}  // namespace lirma

namespace lirma {
namespace {

// The address book is reached from Settings; a refused contact (a typing error in the address)
// is said under the fields and keeps what was typed; add, rename and delete reach the store.
TEST_F(SettingsFixture, AddressBookAddsRenamesAndDeletesContacts) {
    open(routes::settings);
    app.click("addressBookTile");
    EXPECT_EQ(app.path(), "/settings/address-book");
    auto* screen = qobject_cast<AddressBookScreen*>(app.page());
    ASSERT_NE(screen, nullptr);
    auto* list = app.find<QListWidget>("contactList");
    auto* name = app.find<QLineEdit>("contactName");
    auto* address = app.find<QLineEdit>("contactAddress");
    auto repository = app.container().read(addressBookRepositoryProvider);

    std::string typo = test::kOtherAddress;
    // Swaps the last character for one that surely differs: 'x' becomes 'y', anything else becomes
    // 'x'. The length stays the same, so the address has to be refused for its content.
    typo.back() = typo.back() == 'x' ? 'y' : 'x';
    name->setText("Exchange");
    address->setText(QString::fromStdString(typo));
    // The screen's task is awaited directly, so the list and the repository are settled when the
    // checks run.
    test::awaitTask(screen->addContact());
    EXPECT_TRUE(app.text("contactError").contains("not a valid Lirma address"));
    EXPECT_EQ(address->text().toStdString(), typo);
    EXPECT_EQ(list->count(), 0);

    // The name is not typed again; the contact saved as "Exchange" shows that the refused attempt
    // left that field alone too.
    address->setText(QString::fromStdString(test::kOtherAddress));
    test::awaitTask(screen->addContact());
    EXPECT_EQ(app.find("contactError"), nullptr) << "hidden once the contact is saved";
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(repository->nameOf(test::kOtherAddress), "Exchange");

    // Rename and delete act on the current row, so the row is chosen before each of them. The name
    // is looked up by address, which shows that renaming keeps the address.
    list->setCurrentRow(0);
    name->setText("Exchange deposit");
    test::awaitTask(screen->renameSelected());
    EXPECT_EQ(repository->nameOf(test::kOtherAddress), "Exchange deposit");
    list->setCurrentRow(0);
    test::awaitTask(screen->deleteSelected());
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(repository->contacts().empty());
}

}  // namespace
}  // namespace lirma
