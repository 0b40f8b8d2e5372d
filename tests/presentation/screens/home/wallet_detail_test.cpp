/*
 * Drives the wallet detail screen against the harness's fake chain: history, balance, rename,
 * delete, seed phrase, search and export. DetailFixture stores one wallet with its phrase before
 * the app starts; a test then seeds past transactions, balances or faults and calls open(), which
 * starts the app at home and goes to the wallet. The history arrives later, so waitForHistory
 * polls for the list before its model is read or a row is tapped. Tests that change the address
 * book or the environment while the screen is open check that the change shows without opening it
 * again. Dialogs, sheets and menu entries are found by object name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/errors.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/home/tx_history_list.h"
#include "presentation/screens/home/wallet_detail_screen.h"
#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/copy_button.h"
#include "presentation/widgets/refreshable_list.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/providers/address_book_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/known_wallet.h"

namespace lirma {
namespace {

using test::AppHarness;
using test::FakeResponse;

const std::string& kPhrase = test::kKnownPhrase;
const std::string& kAddress = test::kKnownAddress;
const std::string& kOther = test::kOtherAddress;
// Serves both as the last part of the screen's path and as the key under which the phrase is
// stored.
const std::string kId = "1700000000000";

// Shared setup. Seeding has to happen between construction and open(), since opening the screen
// starts the fetches.
struct DetailFixture : ::testing::Test {
    DetailFixture() {
        // Places the screen can lead to, registered so that navigation has somewhere to land.
        for (const auto* route : {&routes::home, &routes::send, &routes::host})
            app.addRoute(route->pattern);
        // Stored with its phrase, which the seed phrase and delete tests rely on.
        app.addWallet(kId, "Main", kAddress, kPhrase);
    }
    // Opens a wallet's screen and returns it, or null if the page that came up is of another type.
    // It can be called again with another id: the app is started only the first time, and go()
    // replaces the stack, so the wallet's path is then alone on it.
    WalletDetailScreen* open(const std::string& id = kId) {
        // From the home stand-in, as a user comes: the node list is loaded by then.
        if (!started_) app.start("/home");
        started_ = true;
        app.router().go("/wallet/" + id);
        test::waitFor();
        return dynamic_cast<WalletDetailScreen*>(app.page());
    }
    // The list exists only once there are entries to show. On a timeout this returns null, so
    // callers assert on the result before using it.
    TxHistoryList* waitForHistory() {
        test::waitUntil([&] { return app.find<TxHistoryList>("txHistoryList") != nullptr; });
        return app.find<TxHistoryList>("txHistoryList");
    }
    // The first row with this title, or -1. Rows are matched by the model's default text, which is
    // the tile's title, so tests need not know the order.
    static int rowTitled(TxHistoryList* list, const QString& title) {
        for (int r = 0; r < list->historyModel()->rowCount(); ++r)
            if (list->historyModel()->index(r).data().toString() == title) return r;
        return -1;
    }
    // The open sheet, or null when there is none. It is looked up on each call, so a sheet that
    // has been closed and opened again is found under the same name.
    BottomSheet* sheet() { return app.findIn<BottomSheet>(&app.window(), "bottomSheet"); }
    // Taps a row of the history as a user does; the sheet it opened, if any.
    BottomSheet* tapRow(TxHistoryList* list, int row) {
        // The rows are painted by one view and are no widgets of their own, so the click goes to
        // the viewport at the row's centre.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        test::waitFor();
        return sheet();
    }
    // Triggers a menu entry by its object name without popping the menu up, then lets the event
    // loop build the dialog or page it leads to.
    void choose(WalletDetailScreen* screen, const char* item) {
        screen->menu()->findChild<QAction*>(item)->trigger();
        test::waitFor();
    }

    AppHarness app;
    // Set by the first open(), so that a second call does not start the app again.
    bool started_ = false;
};

TEST_F(DetailFixture, EveryHistoryKindShowsItsTitleSignAmountAndDate) {
    // The last two arguments are height and age in seconds. Heights fall from 20 to 11 and alone
    // fix the order of the rows; the ages only feed the date column. Without an age an entry reads
    // "1m ago". 59 * 60 seconds leaves almost a minute before the text would turn into "1h ago",
    // so a slow run still passes.
    auto& chain = app.chain();
    chain.pastSend(kOther, kAddress, "1500000000", "", 20, 30);
    chain.pastSend(kAddress, kOther, "1500000000", "rent", 19, 59 * 60);
    chain.pastCollateral(false, kAddress, "2000000000", 18, 3 * 3600 + 5);
    chain.pastVote(kAddress, "12", "VOTE_OPTION_NO_WITH_VETO", 17, 6 * 86400 + 5);
    chain.pastVote(kAddress, "13", "3", 16, 8 * 86400);
    chain.pastVestingReward(kAddress, "1000000000", 42, 15);
    chain.pastVestingReward(kAddress, "1000000000", std::nullopt, 14);
    chain.pastUnjail(kAddress, "lirmavaloper13wm6a6sea08j7auq63wy42l8fsrwd9jkkseske", 13);
    chain.pastGrant(kAddress, kOther, 12);
    chain.pastContractCall(kAddress, kOther, "withdraw", "300", 11);
    open();
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);
    auto* model = list->historyModel();
    ASSERT_EQ(model->rowCount(), 10);

    struct Row {
        QString title, subtitle, amount, date;
    };
    // Worked out from the current day, because entries of seven days or more show their date
    // instead of an age.
    const QString eightDaysAgo =
        QDateTime::currentDateTime().addSecs(-8 * 86400).toString("dd.MM.yyyy");
    // One expectation for each seeded entry, in the same order. The contract amount of 300 is 300
    // / 1,000,000,000, written out as 0.0000003 LRM, and a withdrawal from a contract counts as
    // money coming in.
    const Row rows[] = {
        {"Received", "lirma1mjwm...mf84zx", "+1.50 LRM", "Just now"},
        {"Sent", "lirma1mjwm...mf84zx", "-1.50 LRM", "59m ago"},
        {"Collateral Withdraw", "", "-2 LRM", "3h ago"},
        {"Vote: No with Veto", "Proposal #12", "", "6d ago"},
        {"Vote: 3", "Proposal #13", "", eightDaysAgo},
        {"Epoch 42 Reward", "", "+1 LRM", "1m ago"},
        {"Vesting Reward", "", "+1 LRM", "1m ago"},
        {"Unjail", "", "", "1m ago"},
        {"Grant Permissions", "lirma1mjwm...mf84zx", "", "1m ago"},
        {"Withdraw", "lirma1mjwm...mf84zx", "+0.0000003 LRM", "1m ago"},
    };
    for (int i = 0; i < 10; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.title.toStdString());
        const QModelIndex index = model->index(i);  // newest (highest) first
        EXPECT_EQ(index.data().toString(), r.title);
        EXPECT_EQ(index.data(TxHistoryListModel::SubtitleRole).toString(), r.subtitle);
        EXPECT_EQ(index.data(TxHistoryListModel::AmountRole).toString(), r.amount);
        EXPECT_EQ(index.data(TxHistoryListModel::DateRole).toString(), r.date);
    }
    // One view paints every row: no widget per entry.
    EXPECT_LT(app.find("historyArea")->findChildren<QWidget*>().size(), 10);
}

TEST_F(DetailFixture, DetailSheetShowsTheRowsOfEachKindAndCopiesTheHash) {
    app.chain().pastSend(kOther, kAddress, "1500000000", "", 20);
    app.chain().pastSend(kAddress, kOther, "100", "thanks", 19);
    app.chain().pastVote(kAddress, "12", "VOTE_OPTION_YES", 18);
    open();
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);

    // Finds the row by title and taps it; a title that is not there is reported by name.
    auto openRow = [&](const QString& title) {
        const int row = rowTitled(list, title);
        EXPECT_GE(row, 0) << title.toStdString();
        return tapRow(list, row);
    };
    // Rows are named "detailRow_" plus their label. The prefix is ten characters long, so mid(10)
    // leaves the label, and the children come in the order they were added.
    auto labels = [](BottomSheet* s) {
        QStringList out;
        for (QWidget* w : s->findChildren<QWidget*>(QRegularExpression("^detailRow_")))
            out << w->objectName().mid(10);
        return out;
    };
    auto value = [](BottomSheet* s, const QString& label) {
        auto* v = s->findChild<WrapAnywhereLabel*>("detailValue_" + label);
        return v ? v->value() : QString("<none>");
    };

    BottomSheet* received = openRow("Received");
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->findChild<QLabel*>("bottomSheetTitle")->text(), "Transaction Details");
    EXPECT_EQ(labels(received),
              QStringList({"Status", "Type", "Amount", "From", "To", "Height", "Time", "Hash"}));
    EXPECT_EQ(value(received, "Status"), "Success");
    EXPECT_EQ(value(received, "Type"), "Received");
    EXPECT_EQ(value(received, "Amount"), "1.50 LRM");
    EXPECT_EQ(value(received, "From"), QString::fromStdString(kOther));  // never shortened
    EXPECT_EQ(value(received, "Height"), "20");
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)")
                    .match(value(received, "Time"))
                    .hasMatch())
        << value(received, "Time").toStdString();

    auto* copy = received->findChild<CopyButton*>("copyButton");
    ASSERT_NE(copy, nullptr);
    // The sheet has to be laid out first: an empty rectangle has no centre that a click could hit.
    ASSERT_TRUE(test::waitUntil([&] { return copy->isVisible() && !copy->rect().isEmpty(); }));
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    EXPECT_TRUE(copy->copied());
    EXPECT_EQ(QApplication::clipboard()->text(), value(received, "Hash"));
    // Brackets how long the button stays marked as copied: still marked after 1.8 seconds, and
    // back to normal within another 0.7.
    test::waitFor(1800);
    EXPECT_TRUE(copy->copied());
    EXPECT_TRUE(test::waitUntil([&] { return !copy->copied(); }, 700));
    // Closed before the next row is tapped, so that the lookup by name finds the new sheet and not
    // this one.
    received->close();
    test::waitFor();

    BottomSheet* sent = openRow("Sent");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(labels(sent), QStringList({"Status", "Type", "Amount", "From", "To", "Height", "Time",
                                         "Memo", "Hash"}));
    EXPECT_EQ(value(sent, "Memo"), "thanks");
    sent->close();
    test::waitFor();

    BottomSheet* vote = openRow("Vote: Yes");
    ASSERT_NE(vote, nullptr);
    EXPECT_EQ(vote->findChild<QLabel*>("bottomSheetTitle")->text(), "Vote");
    EXPECT_EQ(labels(vote),
              QStringList({"Type", "Status", "Proposal", "Option", "Height", "Time", "Hash"}));
    EXPECT_EQ(value(vote, "Option"), "Yes");
}

// Rows of a saved counterparty show its name, and follow a rename or a removal of the contact
// while the history is on screen; the sheet opened from a row shows the name too.
TEST_F(DetailFixture, HistoryRowsShowSavedNamesAndFollowTheBook) {
    // The transfer has the greater height, so it is row 0, the row that the subtitle helper reads.
    app.chain().pastSend(kOther, kAddress, "1500000000", "", 20);
    app.chain().pastVote(kAddress, "12", "VOTE_OPTION_YES", 19);
    auto book = app.container().read(addressBookProvider);
    // Saved before the screen opens, to check the name on the first display; the rename and
    // removal below then test the updates.
    test::awaitTask(book->add("Savings", kOther));
    open();
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);
    // Asks the model again on each call, so it sees what the row shows now.
    const auto subtitle = [&] {
        return list->historyModel()->index(0).data(TxHistoryListModel::SubtitleRole).toString();
    };
    EXPECT_EQ(subtitle(), "Savings");
    EXPECT_TRUE(list->historyModel()
                    ->index(0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .contains(QString::fromStdString(kOther)));

    test::awaitTask(book->rename(kOther, "Rent"));
    EXPECT_EQ(subtitle(), "Rent");
    ASSERT_NE(tapRow(list, 0), nullptr);
    // The money came in, so the counterparty is the sender and its name sits on the From row.
    EXPECT_EQ(sheet()->findChild<QLabel*>("detailName_From")->text(), "Rent");
    sheet()->close();
    test::waitFor();

    test::awaitTask(book->remove(kOther));
    // With the contact gone the row falls back to the shortened address, not to an empty subtitle.
    EXPECT_EQ(subtitle(), "lirma1mjwm...mf84zx");
}

// The sender of a receipt is saved from the entry's sheet; the sheet then shows the name and no
// longer offers to save. A cancelled dialog saves nothing.
TEST_F(DetailFixture, TheCounterpartyIsSavedFromTheDetailSheet) {
    app.chain().pastSend(kOther, kAddress, "1500000000", "", 20);
    open();
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(tapRow(list, 0), nullptr);
    auto* save = app.findIn<QPushButton>(sheet(), "saveContactButton");
    ASSERT_NE(save, nullptr);

    save->click();
    ASSERT_TRUE(test::waitUntil([&] { return app.find("saveContactName") != nullptr; }));
    // Cancelling must leave the book empty and the offer to save in place.
    app.click("dialogButton_cancel");
    EXPECT_TRUE(app.container().read(addressBookProvider)->state().empty());
    ASSERT_NE(app.findIn<QPushButton>(sheet(), "saveContactButton"), nullptr);

    // Looked up again rather than reusing the first pointer, as the sheet may have rebuilt its
    // buttons in the meantime.
    app.findIn<QPushButton>(sheet(), "saveContactButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return app.find("saveContactName") != nullptr; }));
    app.type("saveContactName", "Payroll");
    app.click("dialogButton_save");
    // Saving finishes after the click returns, so the name is waited for. The list behind the
    // sheet follows the same book and shows it too.
    ASSERT_TRUE(test::waitUntil([&] { return app.findIn<QLabel>(sheet(), "detailName_From"); }));
    EXPECT_EQ(app.findIn<QLabel>(sheet(), "detailName_From")->text(), "Payroll");
    EXPECT_EQ(app.findIn<QPushButton>(sheet(), "saveContactButton"), nullptr);
    EXPECT_EQ(list->historyModel()->index(0).data(TxHistoryListModel::SubtitleRole).toString(),
              "Payroll");
}

// With an explorer configured, a row's menu and its sheet open the transaction there; the
// node's hash only goes into the address when it is a hash. Without one, neither offers it.
TEST_F(DetailFixture, AConfiguredExplorerOpensTheTransaction) {
    app.chain().pastSend(kAddress, kOther, "1", "", 20);
    WalletDetailScreen* screen = open();
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);
    const std::string hash = list->historyModel()->entry(0).txhash;
    // entryMenu builds a menu for the caller, who has to dispose of it. A fresh one is made for
    // each question, so it reflects the explorer setting of that moment.
    const auto menuHasExplorer = [&] {
        QMenu* menu = screen->entryMenu(0);
        const bool has = menu->findChild<QAction*>("openExplorerAction") != nullptr;
        menu->deleteLater();
        return has;
    };
    EXPECT_FALSE(menuHasExplorer());
    ASSERT_NE(tapRow(list, 0), nullptr);
    EXPECT_EQ(app.findIn<QPushButton>(sheet(), "openExplorerButton"), nullptr);
    sheet()->close();
    test::waitFor();

    // Changed while the screen is open: the next menu and the next sheet take it up. The earlier
    // sheet was closed, as it was built without the button.
    app.env().explorerTxUrlTemplate = "https://explorer.test/lirma/tx/{hash}?ref=wallet";
    // The hash takes the place of {hash}, and what follows the placeholder in the template is
    // kept.
    const QString expected =
        "https://explorer.test/lirma/tx/" + QString::fromStdString(hash) + "?ref=wallet";
    QMenu* menu = screen->entryMenu(0);
    ASSERT_NE(menu->findChild<QAction*>("openExplorerAction"), nullptr);
    menu->findChild<QAction*>("openExplorerAction")->trigger();
    // The harness records the addresses instead of opening a browser. The count goes to one here
    // and to two after the sheet's button, so each click opens exactly one page.
    ASSERT_EQ(app.openedUrls.size(), 1u);
    EXPECT_EQ(app.openedUrls[0].toString(), expected);
    menu->deleteLater();

    ASSERT_NE(tapRow(list, 0), nullptr);
    auto* button = app.findIn<QPushButton>(sheet(), "openExplorerButton");
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(app.openedUrls.size(), 2u);
    EXPECT_EQ(app.openedUrls[1].toString(), expected);
}

TEST_F(DetailFixture, BalanceFlipsUnitsAndShowsZeroInLrmWhileLoading) {
    app.setBalance(kAddress, Amount(1'000'000'000), Amount(500'000'000));
    // Long enough that a loaded machine still sees the loading state after opening the screen.
    app.chain().setFault("GET", AppHarness::spendablePath(kAddress), [](FakeResponse chainAnswer) {
        // The fault passes the chain's own answer through and only delays it, so the figure seen
        // after loading is the seeded balance.
        return chainAnswer.after(std::chrono::milliseconds(2500));
    });
    open();
    auto total = [&] { return app.text("balanceTotal"); };
    EXPECT_EQ(total(), "0 LRM");
    // A tap during loading changes nothing on screen but is remembered: the loaded total below
    // comes up in nlirma, and the second tap turns it back to LRM.
    app.click("balanceArea");
    EXPECT_EQ(total(), "0 LRM");  // loading ignores the unit

    // The loaded card replaces the loading one: between the two there is no total at all.
    test::waitUntil([&] { return total() != "0 LRM" && app.find("balanceTotal"); }, 15000);
    // 1,000,000,000 available plus 500,000,000 vesting, with thousands separated by commas.
    EXPECT_EQ(total(), "1,500,000,000 nlirma");
    app.click("balanceArea");
    EXPECT_EQ(total(), "1.50 LRM");
}

// A large balance in nlirma is drawn smaller where it would not fit: the page keeps to its
// 480-pixel window, every figure whole inside the card.
TEST_F(DetailFixture, ALargeBalanceInNlirmaKeepsThePageInsideTheWindow) {
    // 1,234,560,000,000 + 250,000,000,000 = 1,484,560,000,000 nlirma, or 1,484.56 LRM. The longer
    // form is the one that strains the layout.
    app.setBalance(kAddress, Amount("1234560000000"), Amount("250000000000"));
    open();
    ASSERT_TRUE(test::waitUntil([&] { return app.text("balanceTotal") == "1,484.56 LRM"; }))
        << app.text("balanceTotal").toStdString();
    app.click("balanceArea");
    ASSERT_EQ(app.text("balanceTotal"), "1,484,560,000,000 nlirma");
    // Lets the layout settle after the unit changed, before any geometry is measured.
    test::waitFor();
    QWidget* card = app.find("balanceCard");
    ASSERT_TRUE(card);
    // The card's position is mapped to window coordinates, since its own geometry is relative to
    // its parent.
    const QRect shown(card->mapTo(&app.window(), QPoint(0, 0)), card->size());
    EXPECT_LE(shown.right(), app.window().width()) << "the card runs past the window";
    for (const char* name : {"balanceTotal", "balanceAvailable", "balanceVesting"}) {
        auto* figure = app.findIn<QLabel>(card, name);
        ASSERT_TRUE(figure) << name;
        // The label's minimum width is what its text needs in the current font; if it exceeds the
        // actual width, digits are cut off.
        EXPECT_LE(figure->minimumSizeHint().width(), figure->width()) << name;
        EXPECT_LE(figure->geometry().right(), card->width()) << name;
    }
}

TEST_F(DetailFixture, FailedFetchesShowEmptyFormsAndPullToRefreshFetchesAgain) {
    // Every search fails: an empty history, not an error.
    app.setSearchFault([](FakeResponse) { return FakeResponse::error(500, "search failed"); });
    app.setBalanceFault(
        kAddress, [](FakeResponse) { return FakeResponse::error(500, "balance unavailable"); });
    open();
    ASSERT_TRUE(test::waitUntil([&] { return app.find("historyEmpty") != nullptr; }));
    EXPECT_EQ(app.text("historyEmptyText"), "No transactions yet");
    // A failed balance reads as the last good one, here none: the zero card, no error.
    EXPECT_EQ(app.text("balanceTotal"), "0 LRM");
    EXPECT_EQ(app.find("balanceErrorText"), nullptr);

    // The faults are lifted and the new data is seeded before the refresh, so the row and the 5
    // LRM can only come from the second fetch.
    app.clearSearchFault();
    app.clearBalanceFault(kAddress);
    app.setBalance(kAddress, Amount(5'000'000'000));
    app.chain().pastSend(kOther, kAddress, "5", "", 30);
    // Starts the refresh as the pull gesture would, without having to imitate the gesture.
    app.find<RefreshableList>("refreshableList")->triggerRefresh();
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->historyModel()->rowCount(), 1);
    EXPECT_EQ(app.text("balanceTotal"), "5 LRM");
}

TEST_F(DetailFixture, UnknownWalletShowsNotFoundAlone) {
    // No wallet in the fixture has this id. The page must come up without a balance and without
    // the menu, so there is nothing to rename or delete.
    open("42");
    EXPECT_EQ(app.page()->title(), "Wallet");
    EXPECT_EQ(app.text("walletNotFound"), "Wallet not found");
    EXPECT_EQ(app.find("balanceArea"), nullptr);
    EXPECT_EQ(app.find("walletMenuButton"), nullptr);
}

TEST_F(DetailFixture, RenameTrimsTheNameAndIgnoresBlanks) {
    WalletDetailScreen* screen = open();
    EXPECT_EQ(screen->title(), "Main");
    choose(screen, "menuRename");
    EXPECT_EQ(app.text("dialogTitle"), "Rename Wallet");
    auto* field = app.find<QLineEdit>("renameField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Main");

    // A blank name neither saves nor closes the dialog, so the user can correct it.
    field->setText("   ");
    app.click("dialogButton_save");
    EXPECT_NE(app.find("renameField"), nullptr);  // still open

    field->setText("  Savings  ");
    app.click("dialogButton_save");
    auto wallets = app.container().read(walletsProvider);
    // Only the surrounding blanks are cut. The stored wallet changes first and the open screen's
    // title has to follow it.
    ASSERT_TRUE(test::waitUntil([&] { return wallets->state().at(0).name() == "Savings"; }));
    EXPECT_TRUE(test::waitUntil([&] { return screen->title() == "Savings"; }));
    EXPECT_EQ(app.find("dialog"), nullptr);
}

TEST_F(DetailFixture, DeleteLandsHomeWhileOthersRemainElseOnWalletCreation) {
    // Given no phrase; only the fixture's wallet has one, and that is the phrase looked for at the
    // end.
    app.addWallet("1700000000001", "Second", kOther);
    auto wallets = app.container().read(walletsProvider);
    struct Case {
        std::string id, name, landing;
    };
    // The order is the point: deleting the second wallet leaves one behind and lands home,
    // deleting the last one lands on wallet creation.
    for (const Case& c :
         {Case{"1700000000001", "Second", "/home"}, Case{kId, "Main", "/onboarding/create"}}) {
        SCOPED_TRACE(c.name);
        WalletDetailScreen* screen = open(c.id);
        ASSERT_NE(screen, nullptr);
        choose(screen, "menuDelete");
        EXPECT_EQ(app.text("dialogTitle"), "Delete Wallet");
        // The text has to name the wallet about to go, so the expectation is built from the case's
        // name.
        EXPECT_EQ(app.text("dialogText"),
                  QString::fromStdString("Are you sure you want to delete \"" + c.name +
                                         "\"?\n\nThis will remove the wallet and its seed phrase "
                                         "from this device. Make sure you have backed up your "
                                         "seed phrase!"));
        app.click("dialogButton_delete");
        EXPECT_TRUE(app.reach(c.landing));
        // The record is gone when no wallet in the state has the id; this is polled because
        // arriving at the landing page need not coincide with the removal.
        EXPECT_TRUE(test::waitUntil([&] {
            for (const auto& w : wallets->state())
                if (w.id() == c.id) return false;
            return true;
        }));
    }
    // The phrase has to leave the credential store too, not just the wallet's record.
    EXPECT_FALSE(test::awaitTask(app.storage().getMnemonic(kId)).has_value());
}

// A credential store that will not let the phrase go: the screen must not say the wallet is
// gone, and the wallet stays whole (its record back, its phrase still there).
TEST_F(DetailFixture, AFailedDeleteIsToldAndTheWalletStays) {
    // Stores and reads like the in-memory backend but refuses every removal, so the phrase can be
    // saved first and found again after the failed delete.
    struct KeepsItems : InMemorySecureStoreBackend {
        QCoro::Task<> remove(std::string) override {
            throw LirmaException("The keyring is locked");
            // Never reached, but it makes the function a coroutine, so the exception arrives where
            // the task is awaited and not at the call itself.
            co_return;
        }
    };
    auto backend = std::make_shared<KeepsItems>();
    auto storage = std::make_shared<SecureStorageService>(backend);
    // The fixture's wallet put its phrase in the harness's own store, so it has to be saved in
    // this one as well.
    test::awaitTask(storage->saveMnemonic(kId, kPhrase));
    // Replaced before the app starts, so the screen's delete goes through the refusing store.
    app.container().addOverride(secureStorageProvider.overrideWithValue(storage));

    WalletDetailScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    choose(screen, "menuDelete");
    app.click("dialogButton_delete");
    ASSERT_TRUE(test::waitUntil([&] { return app.topWidget()->objectName() == "deleteFailed"; }));
    EXPECT_TRUE(app.text("dialogText").contains("The keyring is locked"));
    // The user stays on the wallet's page; leaving it would suggest that the delete had worked.
    EXPECT_EQ(app.path(), "/wallet/" + kId);
    app.click("dialogButton_ok");
    auto wallets = app.container().read(walletsProvider);
    ASSERT_EQ(wallets->state().size(), 1u);
    // The same id and not just one wallet: record, active wallet, phrase and title must all be as
    // they were before.
    EXPECT_EQ(wallets->state().at(0).id(), kId);
    EXPECT_EQ(app.container().read(activeWalletProvider)->state()->id(), kId);
    EXPECT_TRUE(test::awaitTask(storage->getMnemonic(kId)).has_value());
    EXPECT_EQ(screen->title(), "Main");
}

TEST_F(DetailFixture, SeedPhraseOnlyAfterAVerifiedPinOrBiometrics) {
    // The flow compares what is typed with this PIN, so it has to exist before the screen asks for
    // it.
    app.setPin("246810");
    WalletDetailScreen* screen = open();
    auto seedShown = [&] { return app.find("seedGrid") != nullptr; };

    // Biometrics off: the PIN screen; leaving it unverified shows nothing.
    choose(screen, "menuSeed");
    ASSERT_EQ(app.path(), "/auth/pin-verify");
    app.click("backButton");
    // Gives a phrase dialog shown by mistake time to appear before its absence is checked.
    test::waitFor(50);
    EXPECT_EQ(app.path(), "/wallet/" + kId);
    EXPECT_FALSE(seedShown());

    choose(screen, "menuSeed");
    ASSERT_EQ(app.path(), "/auth/pin-verify");
    // Typing the full PIN is enough; no button is pressed to confirm it.
    app.type("pinField", "246810");
    ASSERT_TRUE(test::waitUntil(seedShown));
    EXPECT_EQ(app.text("dialogTitle"), "Seed Phrase");
    EXPECT_EQ(app.text("seedWord_1"), "1. abandon");
    // The words are numbered from 1, so the last of the 24 is "24. art".
    EXPECT_EQ(app.text("seedWord_24"), "24. art");
    app.click("dialogButton_close");
    ASSERT_TRUE(test::waitUntil([&] { return !seedShown(); }));

    // Biometrics on and accepted: no PIN screen at all.
    test::awaitTask(app.storage().setBiometricEnabled(true));
    // The stored setting, an available sensor and an accepted prompt have to come together for the
    // PIN to be skipped.
    app.biometrics().available = true;
    app.biometrics().succeed = true;
    choose(screen, "menuSeed");
    ASSERT_TRUE(test::waitUntil(seedShown));
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/wallet/" + kId});
    // Counted over the whole test: the two rounds with biometrics off asked for none.
    EXPECT_EQ(app.biometrics().prompts, 1);
}

TEST_F(DetailFixture, AFullHistoryOf450EntriesIsOneListWidget) {
    // 50 per single search, 100 per double search: the most a history holds.
    int height = 100000;
    // Nine entries a round make 9 * 50 = 450. Each takes the next lower height, so no two share
    // one and the order is fixed.
    for (int i = 0; i < 50; ++i) {
        auto& c = app.chain();
        c.pastSend(kAddress, kOther, "1", "", height--);
        c.pastSend(kOther, kAddress, "1", "", height--);
        c.pastVestingReward(kAddress, "7", i, height--);
        c.pastCollateral(true, kAddress, "1", height--);
        c.pastCollateral(false, kAddress, "1", height--);
        c.pastGrant(kAddress, kOther, height--);
        c.pastUnjail(kAddress, "lirmavaloper1x", height--);
        c.pastVote(kAddress, "1", "VOTE_OPTION_YES", height--);
        // Added last in the round, so the final one has the lowest height and is row 449. Its
        // action "deposit" gives the title "Deposit" checked at the end.
        c.pastContractCall(kAddress, kOther, "deposit", "9", height--);
    }
    open();
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->historyModel()->rowCount(), 450);
    // The same bound as with ten entries: the number of widgets does not grow with the history.
    EXPECT_LT(app.find("historyArea")->findChildren<QWidget*>().size(), 10);
    // The oldest entry, at the end, opens its sheet like the first.
    ASSERT_NE(tapRow(list, 449), nullptr);
    EXPECT_EQ(sheet()->findChild<QLabel*>("bottomSheetTitle")->text(), "Deposit");
}

// Older entries come a page at a time from "Load more"; the kind and the search text narrow the
// list; the export writes every entry, and a path that cannot be written is said under the list.
TEST_F(DetailFixture, HistoryLoadsMoreFiltersAndExports) {
    // Sends take even heights from 2000 down to 1882, the votes below odd ones from 1999 down to
    // 1919, so the 65 entries never collide. The invoice, at 2000 - 2 * 55 = 1890, lies near the
    // old end of the list.
    for (int i = 0; i < 60; ++i) {
        app.chain().pastSend(kAddress, kOther, "1", i == 55 ? "Invoice 7, thanks" : "",
                             2000 - 2 * i);
    }
    for (int i = 0; i < 5; ++i)
        app.chain().pastVote(kAddress, "1", "VOTE_OPTION_YES", 1999 - 20 * i);
    WalletDetailScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    TxHistoryList* list = waitForHistory();
    ASSERT_NE(list, nullptr);
    // Looks the list up on each call, because it is replaced by the empty form when nothing
    // matches; no list counts as no rows.
    const auto rows = [&] {
        auto* l = app.find<TxHistoryList>("txHistoryList");
        return l ? l->historyModel()->rowCount() : 0;
    };
    // Checks only that something was held back, without fixing the page size.
    EXPECT_LT(rows(), 65);
    ASSERT_NE(app.find("loadMoreButton"), nullptr);
    app.click("loadMoreButton");
    ASSERT_TRUE(test::waitUntil([&] { return rows() == 65; }));
    EXPECT_EQ(app.find("loadMoreButton"), nullptr) << "hidden once everything is loaded";

    auto* kind = app.find<QComboBox>("historyKindFilter");
    kind->setCurrentIndex(kind->findText("Votes"));
    EXPECT_EQ(rows(), 5);
    // Set back to "All" first, because the kind and the search text narrow the list together and a
    // vote would not match the invoice.
    kind->setCurrentIndex(kind->findText("All"));
    // Lower case finds "Invoice 7, thanks": the search ignores case and matches part of a memo.
    app.find<QLineEdit>("historySearch")->setText("invoice 7");
    EXPECT_EQ(rows(), 1);
    // A counterparty is found by the name it has in the address book.
    test::awaitTask(app.container().read(addressBookProvider)->add("Cold storage", kOther));
    app.find<QLineEdit>("historySearch")->setText("cold stor");
    // The 60 sends all go to this contact; the five votes have no counterparty and drop out.
    EXPECT_EQ(rows(), 60);
    app.find<QLineEdit>("historySearch")->setText("no such thing");
    test::waitFor();  // the emptied list is replaced by the empty form
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(app.text("historyEmptyText"), "No transactions match");
    app.find<QLineEdit>("historySearch")->clear();

    QTemporaryDir dir;
    const QString path = dir.filePath("history.csv");
    // Takes the path directly, so no file dialog is needed.
    test::awaitTask(screen->exportHistoryTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // 65 entries and the header make 66 line ends, the last line included.
    EXPECT_EQ(csv.count("\r\n"), 66) << "a header and every entry";
    // The memo contains a comma, so it has to be quoted or it would split into two columns.
    EXPECT_TRUE(csv.contains("\"Invoice 7, thanks\""));
    // The temporary directory has no subdirectory of that name, so the file cannot be created. The
    // task still completes, and the failure is shown as a note.
    test::awaitTask(screen->exportHistoryTo(dir.filePath("missing/history.csv")));
    ASSERT_NE(app.find("historyNote"), nullptr);
    // Compares the beginning only, as the rest depends on the temporary path.
    EXPECT_TRUE(app.text("historyNote").startsWith("Exception: Could not write "))
        << app.text("historyNote").toStdString();
}

}  // namespace
}  // namespace lirma
