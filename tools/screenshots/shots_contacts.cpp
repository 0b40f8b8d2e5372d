// Saved contacts where they show: the address book itself, the history narrowed to what came in
// (receipts, rewards, contract payouts) with a saved counterparty shown by name, and saving a
// recipient after a send.
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include "core/crypto/address_service.h"
#include "core/crypto/bech32.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/home/tx_history_list.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/refreshable_list.h"
#include "state/providers/address_book_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::AppHarness;
using test::ScreenHarness;

const std::string kId = "1700000000000";

// A well-formed account address of its own for each `seed`: the book only takes valid ones.
std::string account(std::uint8_t seed) {
    // 20 bytes are 160 bits, which regroup into exactly 32 five-bit values, so no padding bits are
    // needed.
    Bytes payload(20);
    // The cast wraps modulo 256. Seed 1 gives 31, 38, 45 and so on, seed 2 gives 62, 69, 76, so
    // the seeds 1 to 6 used here yield six different addresses, the same on every run.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = std::uint8_t(seed * 31 + i * 7);
    return Bech32::encode("lirma", AddressService::convertBits(payload, 8, 5, true));
}

// These constants are initialized in the order written and before `main`, while the factories that
// use them run only from `main`. The wallet address comes from a seed and not from
// `kSamplePhrase`.
const std::string kWallet = account(1);
const std::string kLandlord = account(2);
const std::string kExchange = account(3);
const std::string kStranger = account(4);

// Waits for each add to finish before starting the next, so the book is complete when the factory
// returns its harness.
void save(AppHarness& app, std::vector<std::pair<std::string, std::string>> contacts) {
    auto book = app.container().read(addressBookProvider);
    for (auto& [name, address] : contacts) test::awaitTask(book->add(name, address));
}

// A wallet with eight past transactions of several kinds, and two of its three counterparties
// saved as contacts. `kStranger` is left out of the book on purpose of contrast: its entries have
// no saved name, and its address is still free to be saved.
std::unique_ptr<ScreenHarness> mixedHistory() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    app->addWallet(kId, "Main Wallet", kWallet, kSamplePhrase);
    app->setBalance(kWallet, Amount("1234560000000"));
    auto& c = app->chain();
    // From entry to entry the last argument grows, from 20 * 60 to 4 * 86400, while the one before
    // it falls by one, from 30 to 23. A new entry should keep both sequences in step.
    c.pastSend(kLandlord, kWallet, "4000000000", "Deposit back", 30, 20 * 60);
    c.pastSend(kWallet, kLandlord, "95000000000", "March rent", 29, 2 * 3600);
    c.pastVestingReward(kWallet, "12500000000", 42, 28, 5 * 3600);
    c.pastVote(kWallet, "12", "VOTE_OPTION_YES", 27, 8 * 3600);
    c.pastSend(kStranger, kWallet, "1250000000", "", 26, 86400);
    c.pastCollateral(true, kWallet, "10000000000", 25, 2 * 86400);
    c.pastContractCall(kWallet, kStranger, "withdraw", "3000000000", 24, 3 * 86400);
    c.pastSend(kWallet, kExchange, "20000000000", "402771", 23, 4 * 86400);
    save(*app, {{"Landlord", kLandlord}, {"Exchange deposit", kExchange}});
    return app;
}

std::unique_ptr<ScreenHarness> addressBook() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    save(*app, {{"Landlord", kLandlord},
                {"Exchange deposit", kExchange},
                {"Cold storage", account(5)},
                {"Mira (hosting)", account(6)}});
    return app;
}

// Runs during static initialization; `addWith` only stores the name and the two callables, so no
// harness or widget is created before the application object exists.
const bool registered = [] {
    addWith("wallet-history-filter", mixedHistory, [](ScreenHarness& app) {
        app.start("/home");
        app.router().go("/wallet/" + kId);
        // The list is awaited before the filter is looked up, since the wallet page is not
        // complete right after `go`.
        lirma::test::waitUntil([&] { return app.find<TxHistoryList>("txHistoryList") != nullptr; });
        auto* kind = app.find<QComboBox>("historyKindFilter");
        // The entry is found by its visible text, so rewording it matters here: `findText` would
        // give -1, and that index clears the selection of a combo box.
        kind->setCurrentIndex(kind->findText("Received"));
        lirma::test::waitFor(100);
        // The history under the heading fills the window, as after scrolling to it.
        auto* scroll = app.page()->findChild<RefreshableList*>();
        QWidget* heading = app.find("historyHeading");
        if (scroll && heading) {
            // The heading's position is taken in the coordinates of the scrolled content, less 16
            // pixels of space above it: a heading at 400 scrolls to 384. The scroll bar clamps the
            // value to its range, so a short page is no problem.
            scroll->verticalScrollBar()->setValue(heading->mapTo(scroll->widget(), QPoint()).y() -
                                                  16);
        }
        lirma::test::waitFor(50);
    });
    addWith("wallet-history-contact-sheet", mixedHistory, [](ScreenHarness& app) {
        app.start("/home");
        app.router().go("/wallet/" + kId);
        lirma::test::waitUntil([&] { return app.find<TxHistoryList>("txHistoryList") != nullptr; });
        auto* list = app.find<TxHistoryList>("txHistoryList");
        // The click goes to the viewport, the child widget that receives the mouse events of a
        // scroll area; row 0 must exist, which the history of `mixedHistory` provides.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(0).center());
        lirma::test::waitFor(400);  // the sheet rises
    });
    // Needs a recipient who is not yet a contact and a name that is already used: `kStranger` is
    // unsaved, while "Landlord" was saved by `mixedHistory`.
    addWith("send-result-save-contact", mixedHistory, [](ScreenHarness& app) {
        app.start("/home");
        app.router().push(routes::sendResult.location(
            SendResultArgs{true, "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08",
                           "", "", kStranger}));
        lirma::test::waitFor();
        app.click("saveContactButton");
        app.type("saveContactName", "Landlord");
        app.click("dialogButton_save");  // a name already taken: said under the field
        lirma::test::waitUntil([&] { return app.find("saveContactError") != nullptr; }, 2000);
    });
    // Selecting row 2, the third one counted from zero, needs at least three contacts in the book;
    // `addressBook` saves four.
    addWith("settings-address-book", addressBook, [](ScreenHarness& app) {
        app.start("/home");
        app.router().push(routes::settingsAddressBook);
        lirma::test::waitFor(100);
        // One chosen, as for a rename: the fields hold its name and address.
        if (auto* list = app.find<QListWidget>("contactList")) list->setCurrentRow(2);
        lirma::test::waitFor(50);
    });
    return true;
}();

}  // namespace
}  // namespace lirma::shots
