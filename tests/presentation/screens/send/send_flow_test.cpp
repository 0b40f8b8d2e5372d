/*
 * Follows a transfer from the form over the confirmation and the identity check to the result
 * screen, against a simulated chain that checks signatures and keeps balances. SendFixture
 * prepares a wallet and PIN but leaves starting the app to the tests, so balances and delayed
 * answers can be arranged first. ConfirmSendFixture adds funds and opens the confirmation directly
 * with given arguments. Outcomes are read from the screens, from the chain's accounts and
 * transactions, and from the requests the node received. One test counts paint events instead, to
 * keep the confirmation page still while a send begins.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <map>

#include "core/bytes.h"
#include "core/config/amount_reader.h"
#include "core/json.h"
#include "data/services/secure_storage_service.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/send/confirm_send_screen.h"
#include "presentation/screens/send/send_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/providers/address_book_provider.h"
#include "state/providers/balance_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/known_wallet.h"
#include "support/proto_reader.h"

namespace lirma {
namespace {

using test::AppHarness;
using test::awaitTask;
using test::FakeResponse;

const std::string& kPhrase = test::kKnownPhrase;
const std::string& kAddress = test::kKnownAddress;
const std::string& kOther = test::kOtherAddress;
const std::string kId = "1700000000000";

// Adds the wallet together with its phrase, which signing needs, and a PIN for the check before a
// send. The app is not running yet when a test body begins.
struct SendFixture : ::testing::Test {
    SendFixture() {
        app.addRoute(routes::home.pattern);
        app.addWallet(kId, "Main", kAddress, kPhrase);
        app.setPin("246810");
    }
    // The form can compare an amount with the balance only once this is true, so tests about the
    // limit wait for it.
    bool balanceLoaded() { return app.container().read(balanceProvider)->state().hasValue(); }
    // Empty when no such label exists, so an empty text in a table of cases means that no error is
    // shown.
    QString error(const char* name) {
        auto* label = app.find<QLabel>(name);
        return label ? label->text() : QString();
    }
    // Fills the form and presses Continue; the confirmation's arguments when it was pushed.
    std::optional<ConfirmSendArgs> submit(const std::string& to, const QString& amount) {
        app.find<QLineEdit>("recipientField")->setText(QString::fromStdString(to));
        app.find<QLineEdit>("amountField")->setText(amount);
        app.click("continueButton");
        // The cast doubles as the check whether the form let the input through: it is null while
        // the form is still the top page.
        auto* confirm = dynamic_cast<ConfirmSendScreen*>(app.page());
        if (!confirm) return std::nullopt;
        // Copied before pop(), which takes the confirmation away. Afterwards the form is on top
        // again for the next case.
        ConfirmSendArgs pushed = confirm->args();
        app.router().pop();
        test::waitFor();
        return pushed;
    }
    // Call it only while the form is the top page, as the result of the cast is used directly.
    AmountUnit unit() { return dynamic_cast<SendScreen*>(app.page())->unit(); }
    // The form over the home stand-in, as a user comes: the node list is loaded by then.
    void openForm() {
        app.start("/home");
        app.router().push(routes::send);
        test::waitFor();
    }

    AppHarness app;
};

TEST_F(SendFixture, FormChecksBothFieldsAndContinuesWithTheAmountInNlirma) {
    // 2 LRM, so that 2.01 LRM in the table lies just above it.
    app.setBalance(kAddress, Amount(2'000'000'000));
    openForm();
    // Without this wait 2.01 LRM would pass, as an amount is not held against a balance that is
    // still loading.
    ASSERT_TRUE(test::waitUntil([&] { return balanceLoaded(); }));
    struct Case {
        std::string to;
        QString amount;
        AmountUnit unit;
        QString addressError, amountError;
    };
    // Both fields are checked in one press, so the first rows expect two errors together. The rows
    // for another recipient leave the address valid and vary only the amount.
    const Case cases[] = {
        {"", "", AmountUnit::Lrm, "Enter recipient address", "Enter amount"},
        {"lirma1notanaddress", "abc", AmountUnit::Lrm, "Invalid Lirma address", "Invalid amount"},
        {kAddress, "0", AmountUnit::Lrm, "Cannot send to yourself", "Amount must be positive"},
        {kOther, "-1", AmountUnit::Nlirma, "", "Amount must be positive"},
        {kOther, "2.01", AmountUnit::Lrm, "", "Insufficient balance"},
        {kOther, "1.2.3x", AmountUnit::Nlirma, "", "Invalid amount"},
        // Never read as 5, 1.2 or a truncated amount.
        {kOther, "0,5", AmountUnit::Lrm, "", amount_errors::kDecimalComma},
        {kOther, "1.2.3", AmountUnit::Lrm, "", amount_errors::kTwoPoints},
        {kOther, "1.0000000001", AmountUnit::Lrm, "", amount_errors::kTooManyDecimals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.toStdString());
        // The chip is pressed only when the row needs the other unit. Text left in the field may
        // be converted by the switch, but submit() overwrites it.
        if (unit() != c.unit)
            app.click(c.unit == AmountUnit::Lrm ? "unitChip_LRM" : "unitChip_nlirma");
        EXPECT_FALSE(submit(c.to, c.amount).has_value());
        EXPECT_EQ(error("recipientError"), c.addressError);
        EXPECT_EQ(error("amountError"), c.amountError);
    }
    app.click("unitChip_LRM");
    // Spaces around both inputs are dropped, and 1.5 LRM becomes 1.5 x 1,000,000,000 nlirma,
    // passed on as a string of digits.
    const auto pushed = submit("  " + kOther + " ", " 1.5 ");
    ASSERT_TRUE(pushed.has_value());
    EXPECT_EQ(pushed->toAddress, kOther);
    EXPECT_EQ(pushed->amountNlirma, "1500000000");
    // The all-positive amount in nlirma with grouping commas.
    app.click("unitChip_nlirma");
    // Commas that group thousands are accepted here, unlike the decimal comma of "0,5" above.
    const auto grouped = submit(kOther, "1,000,000,000");
    ASSERT_TRUE(grouped.has_value());
    EXPECT_EQ(grouped->amountNlirma, "1000000000");
}

TEST_F(SendFixture, AnAmountAboveTheBalancePassesWhileTheBalanceLoads) {
    // One nlirma: 5 LRM would be refused at once if the form knew this balance.
    app.setBalance(kAddress, Amount(1));
    // The chain's own answer arrives three seconds late, which leaves time to submit the form
    // before it.
    app.chain().setFault("GET", AppHarness::spendablePath(kAddress), [](FakeResponse chainAnswer) {
        return chainAnswer.after(std::chrono::milliseconds(3000));
    });
    openForm();
    // Makes sure the case is really the one meant, since a loaded balance would change the
    // outcome.
    ASSERT_FALSE(balanceLoaded());
    const auto pushed = submit(kOther, "5");
    ASSERT_TRUE(pushed.has_value());
    EXPECT_EQ(pushed->amountNlirma, "5000000000");
}

TEST_F(SendFixture, UnitSwitchConvertsPasteTrimsAndMaxFillsTheAvailableAmount) {
    // The second amount is vesting and must not count for Max, which fills in the first alone.
    app.setBalance(kAddress, Amount(1'234'567'890),
                   Amount(5'000'000'000));  // vesting is not spendable
    openForm();
    auto* amount = app.find<QLineEdit>("amountField");
    EXPECT_EQ(app.text("amountUnitLabel"), "LRM");
    amount->setText("1.5");
    app.click("unitChip_nlirma");
    EXPECT_EQ(amount->text(), "1,500,000,000");
    EXPECT_EQ(app.text("amountUnitLabel"), "nlirma");
    app.click("unitChip_LRM");
    // Coming back gives two decimals, "1.50", and not the text as it was typed.
    EXPECT_EQ(amount->text(), "1.50");
    amount->setText("abc");
    // Text that is no amount cannot be converted: it stays as it is, while the unit still changes.
    app.click("unitChip_nlirma");
    EXPECT_EQ(amount->text(), "abc");
    EXPECT_EQ(app.text("amountUnitLabel"), "nlirma");

    ASSERT_TRUE(test::waitUntil([&] { return balanceLoaded(); }));
    app.click("maxButton");
    EXPECT_EQ(amount->text(), "1,234,567,890");
    app.click("unitChip_LRM");
    app.click("maxButton");
    // The same balance is 1.23456789 LRM; in this unit Max fills in two decimals, which stays
    // below it.
    EXPECT_EQ(amount->text(), "1.23");

    QApplication::clipboard()->setText("  " + QString::fromStdString(kOther) + "\n");
    app.click("pasteButton");
    EXPECT_EQ(app.text("recipientField"), QString::fromStdString(kOther));
    // An empty clipboard must not wipe the recipient already entered.
    QApplication::clipboard()->setText("");
    app.click("pasteButton");
    EXPECT_EQ(app.text("recipientField"), QString::fromStdString(kOther));
}

// The contacts button lists the saved recipients when it opens; picking one fills the field.
TEST_F(SendFixture, AContactFromTheBookFillsTheRecipient) {
    openForm();
    auto* menu = app.page()->findChild<QMenu*>("contactsMenu");
    ASSERT_NE(menu, nullptr);
    // Emitted by hand, as the entries are filled in on this signal and the test opens no real
    // popup.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled()) << "an empty book says so";

    test::awaitTask(app.container().read(addressBookProvider)->add("Cold storage", kOther));
    // The second opening replaces the entries and does not add to them: still one action, now the
    // contact.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Cold storage");
    menu->actions()[0]->trigger();
    EXPECT_EQ(app.text("recipientField"), QString::fromStdString(kOther));
}

// Holds 5 LRM, enough for the default transfer of 1.5. A test can set another balance before it
// sends.
struct ConfirmSendFixture : SendFixture {
    ConfirmSendFixture() { app.setBalance(kAddress, Amount(5'000'000'000)); }
    // Opens a confirmation for the amount and compares the shortened figure with the exact one
    // beside it.
    void expectExact(const std::string& nlirma, const QString& shortened, const QString& exact) {
        openConfirm(nlirma);
        EXPECT_EQ(app.text("amountDisplay"), shortened);
        EXPECT_EQ(app.text("exactAmount"), exact) << "what is signed, to the last decimal";
    }
    void openConfirm(const std::string& amountNlirma = "1500000000", const std::string& memo = {}) {
        // The app is started once per test. Later calls go to "/home", which resets whatever an
        // earlier round left on the stack, so the confirmation always lies directly over home.
        if (started_) {
            app.router().go("/home");
        } else {
            app.start("/home");
            started_ = true;
        }
        app.router().push(routes::sendConfirm, ConfirmSendArgs{kOther, amountNlirma, memo});
        test::waitFor();
    }
    // Ends once the PIN is typed; the send then runs on, and the caller has to wait for
    // onResult().
    void confirmWithPin() {
        app.click("confirmButton");
        ASSERT_EQ(app.path(), "/auth/pin-verify");
        app.type("pinField", "246810");
    }
    bool onResult() { return app.path() == "/send/result"; }
    // A test that starts the app by other means and later uses openConfirm() must set this itself.
    bool started_ = false;
    std::size_t broadcasts() {
        // Counts the broadcasts that reached the node; zero proves that no transaction was sent.
        return app.node().count("POST", "/chain-api/cosmos/tx/v1beta1/txs");
    }
};

TEST_F(ConfirmSendFixture, AVerifiedSendEndsOnTheSentScreenWithTheHash) {
    openConfirm();
    EXPECT_EQ(app.page()->title(), "Confirm Send");
    EXPECT_EQ(app.text("amountDisplay"), "1.50 LRM");
    EXPECT_EQ(app.text("exactAmount"), "1.5 LRM (1,500,000,000 nlirma)");
    EXPECT_EQ(app.text("feeText"), "0 LRM");
    const std::string account = "/chain-api/cosmos/auth/v1beta1/accounts/" + kAddress;
    app.click("confirmButton");
    ASSERT_EQ(app.path(), "/auth/pin-verify");
    // The account needs no secret: it is asked for while the user is still being checked.
    EXPECT_TRUE(test::waitUntil([&] { return app.node().count("GET", account) == 1; }));
    app.type("pinField", "246810");
    // The result screen opens before the transaction is in a block, so the final title is waited
    // for separately below.
    ASSERT_TRUE(test::waitUntil([&] { return onResult(); }, 15000));
    // Still one query after the send: the answer fetched during the PIN check was used and not
    // asked for again.
    EXPECT_EQ(app.node().count("GET", account), 1u) << "the send signs with that answer";

    // Confirmed once the look-up by its hash finds it in a block, which names it.
    ASSERT_TRUE(test::waitUntil([&] { return app.text("resultTitle") == "Transaction Sent!"; }))
        << app.text("resultTitle").toStdString();
    EXPECT_EQ(app.text("resultStatus"),
              QString("Confirmed in block %1").arg(app.chain().transactions()[0].height));
    // The chain checked the signature and applied the transfer.
    ASSERT_EQ(app.chain().transactions().size(), 1u);
    EXPECT_EQ(app.chain().transactions()[0].code, 0);
    EXPECT_EQ(app.chain().account(kOther).balance, Amount(1'500'000'000));
    // 5 LRM less 1.5 leaves 3.5, as the fee is zero.
    EXPECT_EQ(app.chain().account(kAddress).balance, Amount(3'500'000'000));
    const std::string hash = app.chain().transactions()[0].hash;
    auto* hashText = app.find<WrapAnywhereLabel>("hashText");
    ASSERT_NE(hashText, nullptr);
    EXPECT_EQ(hashText->value(), QString::fromStdString(hash));
    EXPECT_EQ(broadcasts(), 1u);
    const Json sent = app.node().requestsTo("POST", "/chain-api/cosmos/tx/v1beta1/txs")[0].json();
    // In this mode the node answers after checking the transaction, without waiting for a block,
    // so inclusion has to be found by the hash.
    EXPECT_EQ(sent["mode"], "BROADCAST_MODE_SYNC");
    EXPECT_EQ(app.find("retryButton"), nullptr);

    app.click("hashBox");
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(hash));
    // The notice is searched for from the window, not from the page.
    EXPECT_EQ(app.findIn<QLabel>(&app.window(), "noticeLabel")->text(), "Hash copied");
    app.click("doneButton");
    // Done clears the flow, so back cannot lead to a finished send.
    EXPECT_EQ(app.stack(), std::vector<std::string>{"/home"});
}

// The memo is checked on the form as the chain counts it, shown on the confirmation and the
// result, and signed into the body that is broadcast.
TEST_F(ConfirmSendFixture, AMemoTravelsFromTheFormIntoTheSignedBodyAndTheResult) {
    app.setBalance(kAddress, Amount(2'000'000'000));
    openForm();
    // openForm() has started the app without openConfirm() knowing of it.
    started_ = true;
    ASSERT_NE(app.find("memoHint"), nullptr);
    auto* memo = app.find<QLineEdit>("memoField");
    ASSERT_NE(memo, nullptr);
    // This letter takes two bytes in UTF-8, so a count of letters would give 129 where the chain
    // counts 258.
    memo->setText(QString(129, QChar(0xE9)));  // 129 letters, 258 bytes
    EXPECT_NE(error("memoError").indexOf("258 bytes"), -1) << error("memoError").toStdString();
    // A memo error holds back the form even though recipient and amount are fine.
    EXPECT_FALSE(submit(kOther, "1").has_value());
    memo->setText("104729");
    EXPECT_EQ(error("memoError"), "");
    const auto pushed = submit(kOther, "1");
    ASSERT_TRUE(pushed.has_value());
    EXPECT_EQ(pushed->memo, "104729");

    app.router().go("/home");
    // Opened directly, as submit() has already popped the confirmation it reached.
    app.router().push(routes::sendConfirm, ConfirmSendArgs{kOther, "1500000000", "104729"});
    test::waitFor();
    ASSERT_NE(app.find<WrapAnywhereLabel>("memoText"), nullptr);
    EXPECT_EQ(app.find<WrapAnywhereLabel>("memoText")->value(), "104729");
    confirmWithPin();
    ASSERT_TRUE(test::waitUntil([&] { return onResult(); }, 15000));
    ASSERT_NE(app.find<WrapAnywhereLabel>("memoText"), nullptr);
    EXPECT_EQ(app.find<WrapAnywhereLabel>("memoText")->value(), "104729");
    const Json sent = app.node().requestsTo("POST", "/chain-api/cosmos/tx/v1beta1/txs")[0].json();
    // The broadcast transaction is unpacked layer by layer: base64, then the outer message, whose
    // first field is the serialised body.
    const auto raw = test::decodeProto(fromBase64(sent["tx_bytes"].get<std::string>()));
    const auto body = test::decodeProto(raw.at(0).bytes);
    // Exactly two fields, the message and the memo, which has number 2 in a Cosmos transaction
    // body.
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[1].number, 2u);
    EXPECT_EQ(std::string(body[1].bytes.begin(), body[1].bytes.end()), "104729");
}

TEST_F(ConfirmSendFixture, TheConfirmationShowsTheExactAmountBesideTheShortenedOne) {
    // The shortened text drops the last nlirma altogether, which is why the exact amount stands
    // beside it.
    expectExact("1000000001", "1 LRM", "1.000000001 LRM (1,000,000,001 nlirma)");
    // Cut and not rounded: 1,234.5678 is shortened to 1,234.56, where rounding would give
    // 1,234.57.
    expectExact("1234567890123", "1,234.56 LRM", "1,234.567890123 LRM (1,234,567,890,123 nlirma)");
    // An amount too small for two decimals is shown in full, not as zero.
    expectExact("7", "0.000000007 LRM", "0.000000007 LRM (7 nlirma)");
}

TEST_F(ConfirmSendFixture, FailuresEndOnTheFailedScreenWithTheirText) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // A function, because the text contains the height of a block that does not exist when the
        // table is built.
        std::function<QString()> text;  // asked once the outcome is in
        bool included;                  // in a block, so its hash is shown
    };
    // Used only by cases whose transaction reached a block, as the list must not be empty.
    const auto lastTx = [&] { return app.chain().transactions().back(); };
    // The first case is refused by the chain when its block runs; the second never gets as far as
    // signing. The order matters: the deleted phrase is not put back, so no later case could sign.
    const Case cases[] = {
        {"refused by its block", [&] { app.setBalance(kAddress, Amount(1)); },
         [&] {
             return QString(
                        "Failed in block %1: failed to execute message; message index: 0: "
                        "spendable balance 1nlirma is smaller than 1500000000nlirma: "
                        "insufficient funds")
                 .arg(lastTx().height);
         },
         true},
        {"phrase missing", [&] { test::awaitTask(app.storage().deleteMnemonic(kId)); },
         [] { return QString("Mnemonic not found"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        openConfirm();
        confirmWithPin();
        // The result screen may open while the transaction is still pending, so the path alone
        // does not show that the failure is in.
        ASSERT_TRUE(test::waitUntil([&] { return onResult() && app.find("failureSign"); }, 15000));
        EXPECT_EQ(app.text("resultTitle"), "Transaction Failed");
        EXPECT_EQ(app.text("errorText"), c.text());
        if (c.included) {
            EXPECT_EQ(app.text("hashText").remove(QChar(0x200B)),  // the wrap points
                      QString::fromStdString(lastTx().hash));
        } else {
            EXPECT_EQ(app.find("hashBox"), nullptr);
        }
        app.click("retryButton");
        // Retry starts over with a blank form alone on the stack. The next round's openConfirm()
        // goes back to home from there.
        EXPECT_EQ(app.stack(), std::vector<std::string>{"/send"});
        EXPECT_EQ(app.text("amountField"), "");
    }
}

TEST_F(ConfirmSendFixture, CancellingThePinCheckSendsNothing) {
    openConfirm();
    app.click("confirmButton");
    ASSERT_EQ(app.path(), "/auth/pin-verify");
    app.click("backButton");
    // Leaves time for a broadcast sent by mistake to arrive before it is counted.
    test::waitFor(100);
    EXPECT_EQ(app.path(), "/send/confirm");
    EXPECT_EQ(app.text("confirmButton"), "Confirm && Send");  // shown with one ampersand
    EXPECT_TRUE(app.find<QPushButton>("confirmButton")->isEnabled());
    EXPECT_EQ(broadcasts(), 0u);
}

// Counts the paint events of the widgets it watches, by widget.
struct PaintCounter : QObject {
    int paints = 0;
    std::map<QObject*, int> byWidget;
    void reset() {
        paints = 0;
        byWidget.clear();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            ++byWidget[watched];
        }
        // False passes the event on, so the watched widgets paint as usual.
        return false;
    }
};

// Whether `widget` is `area` or lies inside or beneath it: the widgets a repaint of `area`
// reaches by right, since the theme's see-through backgrounds are drawn from below.
bool withinOrBelow(const QWidget* widget, const QWidget* area) {
    return widget == area || area->isAncestorOf(widget) || widget->isAncestorOf(area);
}

// The account query goes out as soon as the send starts; a repaint of the whole page at that
// moment holds up its answer and everything after it. Going in flight only swaps the button for
// the progress and blocks back, wherever the focus was.
TEST_F(ConfirmSendFixture, GoingInFlightRepaintsNothingOfThePageButTheControl) {
    // With the biometric check succeeding, no PIN page covers the confirmation, and its own
    // widgets can be watched as the send begins.
    awaitTask(app.storage().setBiometricEnabled(true));
    app.biometrics().available = true;
    app.biometrics().succeed = true;
    const std::string account = "/chain-api/cosmos/auth/v1beta1/accounts/" + kAddress;
    // Slow enough to look at the page in flight; the failure then ends each send.
    app.node().on("GET", account, FakeResponse::error(500).after(std::chrono::milliseconds(600)));
    // Looked up on each call, since every round opens a new page.
    const auto button = [&] { return app.find<QPushButton>("confirmButton"); };
    struct Case {
        const char* name;
        std::function<void()> press;
    };
    // The rows differ in where the focus is when the send begins. click() in the last one presses
    // the button without moving the focus away from back.
    const Case cases[] = {
        {"clicked", [&] { QTest::mouseClick(button(), Qt::LeftButton); }},
        {"Space on the focused button",
         [&] {
             button()->setFocus();
             QTest::keyClick(button(), Qt::Key_Space);
         }},
        {"pressed while back holds the focus",
         [&] {
             app.find("backButton")->setFocus();
             button()->click();
         }},
    };
    // The app's own style: its see-through backgrounds decide what a repaint reaches.
    struct AppStyle {
        const QString name = QApplication::style()->name();
        const QPalette palette = QApplication::palette();
        AppStyle() { Theme::apply(*qApp); }
        ~AppStyle() {
            QApplication::setStyle(name);
            QApplication::setPalette(palette);
        }
    } appStyle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a memo: every row the page can show.
        openConfirm("1500000000", "rent for March");
        // Every widget of the page but the confirm control and the back control, which change,
        // and what lies below the back control. The confirm control paints its own place, so
        // nothing below it repaints.
        const QWidget* control = app.find("confirmAuth");
        const QWidget* back = app.find("backButton");
        ASSERT_NE(control, nullptr);
        ASSERT_NE(back, nullptr);
        PaintCounter counter;
        // The filter goes on every remaining descendant of the page. What contains the back button
        // is left out as well, as it repaints along with the button.
        for (QWidget* widget : app.page()->findChildren<QWidget*>()) {
            const bool withinControl = widget == control || control->isAncestorOf(widget);
            if (!withinControl && !withinOrBelow(widget, back))
                widget->installEventFilter(&counter);
        }
        // The page is laid out and painted when a while passes without a paint.
        for (int quiet = 0, round = 0; quiet < 2 && round < 100; ++round) {
            const int before = counter.paints;
            test::waitFor(50);
            quiet = counter.paints == before ? quiet + 1 : 0;
        }
        // Drops the paints of the first layout, so only those caused by the press remain.
        counter.reset();
        // Earlier rounds have asked for the account too, so the press is recognised by the count
        // rising above this value.
        const std::size_t asked = app.node().count("GET", account);
        c.press();
        ASSERT_TRUE(test::waitUntil([&] { return app.node().count("GET", account) > asked; }));
        // Progress shown and back disabled mean the change is complete. The short pause after it
        // lets paints still queued arrive before they are counted.
        ASSERT_TRUE(test::waitUntil(
            [&] { return app.find("confirmProgress") && !app.find("backButton")->isEnabled(); }));
        test::waitFor(50);
        EXPECT_EQ(counter.paints, 0);
        for (const auto& [widget, paints] : counter.byWidget) {
            ADD_FAILURE() << widget->metaObject()->className() << " \""
                          << widget->objectName().toStdString() << "\" painted " << paints
                          << " times";
        }
        // The send has to end within its round, so the next one does not open its page over a
        // running send.
        ASSERT_TRUE(test::waitUntil([&] { return onResult(); }));
    }
}

// After a send the recipient can be saved: the book's rules decide, a refused name is said in
// the dialog, which keeps what was typed; once saved the name replaces the button.
TEST_F(ConfirmSendFixture, TheRecipientIsSavedFromTheResultScreen) {
    auto book = app.container().read(addressBookProvider);
    // The name is taken beforehand, for a different address, so the refusal below comes from the
    // name and not from the recipient.
    test::awaitTask(book->add("Cold", kAddress));
    openConfirm();
    confirmWithPin();
    ASSERT_TRUE(test::waitUntil([&] { return onResult(); }, 15000));
    ASSERT_TRUE(test::waitUntil([&] { return app.find("saveContactButton") != nullptr; }));
    app.click("saveContactButton");
    ASSERT_TRUE(test::waitUntil([&] { return app.find("saveContactName") != nullptr; }));
    EXPECT_EQ(app.text("saveContactName"), "");

    // Refused as equal to "Cold", since case and surrounding spaces do not make a name different.
    app.type("saveContactName", " cold ");
    app.click("dialogButton_save");
    ASSERT_TRUE(test::waitUntil([&] { return app.find("saveContactError") != nullptr; }));
    EXPECT_EQ(app.text("saveContactError"), "A contact named \"Cold\" already exists.");
    EXPECT_EQ(app.text("saveContactName"), " cold ") << "nothing typed is lost";
    EXPECT_FALSE(book->nameOf(kOther));

    auto* field = app.find<QLineEdit>("saveContactName");
    field->setText("Rent <b>flat</b>");
    QTest::keyClick(field, Qt::Key_Return);  // Enter saves, as the button does
    ASSERT_TRUE(test::waitUntil([&] { return app.find("savedContactName") != nullptr; }));
    EXPECT_EQ(book->nameOf(kOther), "Rent <b>flat</b>");
    EXPECT_EQ(app.text("savedContactName"), "Saved as Rent <b>flat</b>");
    // As plain text the tags are shown as typed; rich text would turn them into formatting.
    EXPECT_EQ(app.find<QLabel>("savedContactName")->textFormat(), Qt::PlainText);
    EXPECT_EQ(app.find("saveContactButton"), nullptr);
    EXPECT_EQ(app.findIn<QWidget>(&app.window(), "dialog"), nullptr);
}

TEST_F(ConfirmSendFixture, ASuccessWithoutHashShowsNoHashBox) {
    app.start("/home");
    // Pushed directly as a success with both texts empty, which leaves nothing to copy and nobody
    // to save.
    app.router().push(routes::sendResult, SendResultArgs{true, "", ""});
    test::waitFor();
    EXPECT_EQ(app.text("resultTitle"), "Transaction Sent!");
    EXPECT_EQ(app.find("hashBox"), nullptr);
    EXPECT_EQ(app.find("retryButton"), nullptr);
    EXPECT_EQ(app.find("saveContactButton"), nullptr) << "no recipient to save";
}

}  // namespace
}  // namespace lirma
