/*
 * Drives the widgets with real clicks, keys, wheel and mouse events and checks what they show,
 * signal, copy or return. Effects that come later, such as a cleared clipboard or a finished
 * refresh, are awaited by running the event loop, mostly with a time limit. Coroutine handlers and
 * dialogs are started from the test and then steered through captured locals, which therefore have
 * to outlive them. The clipboard is shared by the whole application, so the tests that copy set
 * its content themselves before they check it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <qcoro/qcorotimer.h>

#include "core/detached_task.h"
#include "presentation/widgets/widgets.h"
#include "support/event_wait.h"

namespace lirma {
namespace {

// Several notices can exist under the same name, so hidden ones are skipped; null means none is
// showing. The window itself has to be shown, as Qt counts a child of a hidden window as not
// visible.
QLabel* visibleNotice(QWidget* window) {
    for (auto* label : window->findChildren<QLabel*>("noticeLabel"))
        if (label->isVisible()) return label;
    return nullptr;
}

// The short form is the first 12 characters, three dots and the last 6, so 21 characters whatever
// the input length. At 19 characters the text stays whole; at 20 it is cut although the result is
// one character longer.
TEST(AddressDisplay, ShortensFromTwentyCharactersOnly) {
    const QString address44 = "lirma1" + QString(38, 'q');
    struct Case {
        QString address;
        bool shorten;
        QString shown;
    };
    const Case cases[] = {
        {QString(19, 'a'), true, QString(19, 'a')},
        {"abcdefghijklmnopqrst", true, "abcdefghijkl...opqrst"},
        {address44, true, "lirma1qqqqqq...qqqqqq"},
        {address44, false, address44},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddressDisplay::displayText(c.address, c.shorten), c.shown);
    }
    EXPECT_EQ(AddressDisplay::displayText(address44, true).size(), 21);
}

TEST(AddressDisplay, CopiesTheWholeAddressAndClearsTheClipboardLater) {
    const int saved = AddressDisplay::clipboardClearMs;
    // The delay is shared by all displays, so it is shortened to keep the test quick and put back
    // at the end.
    AddressDisplay::clipboardClearMs = 300;
    QWidget window;
    window.resize(400, 300);
    const QString address = "lirma1" + QString(38, 'z');
    auto* display = new AddressDisplay(address, true, &window);
    display->setGeometry(10, 10, 380, 48);
    window.show();

    QTest::mouseClick(display, Qt::LeftButton, {}, display->rect().center());
    EXPECT_EQ(QApplication::clipboard()->text(), address);  // never the shortened text
    QLabel* notice = visibleNotice(&window);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "Address copied");

    // The clear happens even after the widget is gone...
    delete display;
    ASSERT_TRUE(
        test::waitUntil([&] { return QApplication::clipboard()->text() == QString(); }, 2000));
    ASSERT_TRUE(test::waitUntil([&] { return visibleNotice(&window) == nullptr; }, 3000));

    // ...but only of what the wallet put there: what the user copied since stays.
    auto* again = new AddressDisplay(address, true, &window);
    again->setGeometry(10, 10, 380, 48);
    again->show();
    QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
    ASSERT_EQ(QApplication::clipboard()->text(), address);
    QApplication::clipboard()->setText("something else");
    // Twice the clear delay, so a clear that ignored the new content would have happened by now.
    test::waitFor(600);
    EXPECT_EQ(QApplication::clipboard()->text(), "something else");
    AddressDisplay::clipboardClearMs = saved;
}

TEST(AmountDisplay, ShowsEitherUnit) {
    // One LRM is 1,000,000,000 nlirma, so this amount is 1.5 LRM and is shown with two decimals.
    const Amount amount("1500000000");
    EXPECT_EQ(AmountDisplay(amount, true).text(), "1.50 LRM");
    EXPECT_EQ(AmountDisplay(amount, false).text(), "1,500,000,000 nlirma");
}

TEST(BalanceCard, ShowsTotalAvailableAndVesting) {
    // The total is the sum of the two amounts: 1 + 0.5 LRM here, and 1 + 2 nlirma in the raw card
    // below. The total keeps two decimals, while the parts drop trailing zeros.
    BalanceCard card(Amount(1'000'000'000), Amount(500'000'000), true);
    EXPECT_EQ(card.findChild<QLabel*>("balanceTotal")->text(), "1.50 LRM");
    EXPECT_EQ(card.findChild<QLabel*>("balanceAvailable")->text(), "1 LRM");
    EXPECT_EQ(card.findChild<QLabel*>("balanceVesting")->text(), "0.5 LRM");
    BalanceCard raw(Amount(1), Amount(2), false);
    EXPECT_EQ(raw.findChild<QLabel*>("balanceTotal")->text(), "3 nlirma");
}

// The code must decode back to the exact text with a real decoder.
TEST(QrCodeWidget, DecodesToTheExactData) {
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) GTEST_SKIP() << "zbarimg missing";
    QTemporaryDir dir;
    // The first text has 6 + 38 = 44 characters and the second 9, so a long and a short code are
    // both decoded.
    const QString texts[] = {
        "lirma1" + QString("qpzry9x8gf2tvdw0s3jn54khce6mua7l").repeated(2).left(38),
        "lirma1xyz",
    };
    for (const QString& text : texts) {
        QrCodeWidget widget(text);
        EXPECT_EQ(widget.size(), QSize(220, 220));
        const QString file = dir.filePath("qr.png");
        ASSERT_TRUE(widget.image().save(file));
        QProcess zbar;
        // With --raw the decoder prints the data without the symbol type in front; the newline it
        // adds is trimmed before comparing.
        zbar.start("zbarimg", {"--raw", "-q", file});
        ASSERT_TRUE(zbar.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), text);
        // The margin stays white: at least 10 px on every side.
        const QImage& image = widget.image();
        // `i` runs along an edge and `m` inwards from it, so each step checks one pixel in each of
        // the four margins.
        for (int i = 0; i < 220; ++i) {
            for (int m = 0; m < 10; ++m) {
                ASSERT_EQ(image.pixel(m, i), qRgb(255, 255, 255));
                ASSERT_EQ(image.pixel(219 - m, i), qRgb(255, 255, 255));
                ASSERT_EQ(image.pixel(i, m), qRgb(255, 255, 255));
                ASSERT_EQ(image.pixel(i, 219 - m), qRgb(255, 255, 255));
            }
        }
    }
}

TEST(NumberPad, KeysAreLaidOutAndSignal) {
    NumberPad pad;
    pad.show();
    QSignalSpy digits(&pad, &NumberPad::digitPressed);
    QSignalSpy deletes(&pad, &NumberPad::deletePressed);
    for (int d = 0; d <= 9; ++d) {
        auto* key = pad.findChild<QPushButton*>(QString("numpad_%1").arg(d));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->size(), QSize(80, 80));
        key->click();
    }
    pad.findChild<QPushButton*>("numpad_delete")->click();
    ASSERT_EQ(digits.size(), 10);
    // The keys were clicked in the order 0 to 9, so the signal at index 3 has to carry the digit
    // 3.
    EXPECT_EQ(digits.at(3).at(0).toInt(), 3);
    EXPECT_EQ(deletes.size(), 1);
    EXPECT_EQ(pad.width(), 320);
    // 0 sits under 8, delete under 9.
    auto pos = [&](const char* name) { return pad.findChild<QPushButton*>(name)->geometry(); };
    EXPECT_EQ(pos("numpad_0").center().x(), pos("numpad_8").center().x());
    EXPECT_EQ(pos("numpad_delete").center().x(), pos("numpad_9").center().x());
    EXPECT_GT(pos("numpad_0").top(), pos("numpad_7").bottom());

    // From the keyboard: the pad takes the focus (its keys do not), main-row and keypad digits,
    // Backspace and Delete; letters and shortcuts with a digit are not digits.
    EXPECT_EQ(pad.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(pad.findChild<QPushButton*>("numpad_5")->focusPolicy(), Qt::NoFocus);
    digits.clear();
    deletes.clear();
    // QTest sends these keys straight to the pad, focused or not, which is why the focus policies
    // are checked separately above. Only the 7 and the keypad 4 may count as digits: "a" is a
    // letter and the 1 comes with Ctrl.
    QTest::keyClicks(&pad, "7a");
    QTest::keyClick(&pad, Qt::Key_4, Qt::KeypadModifier);
    QTest::keyClick(&pad, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(&pad, Qt::Key_Backspace);
    QTest::keyClick(&pad, Qt::Key_Delete);
    ASSERT_EQ(digits.size(), 2);
    EXPECT_EQ(digits.at(0).at(0).toInt(), 7);
    EXPECT_EQ(digits.at(1).at(0).toInt(), 4);
    EXPECT_EQ(deletes.size(), 2);
}

TEST(RefreshableList, RefreshesOnKeysWheelAndDragWithAnIndicator) {
    QWidget window;
    window.resize(400, 600);
    auto* list = new RefreshableList(&window);
    list->setGeometry(window.rect());
    int runs = 0;
    bool release = false;
    // The refresh lasts until the test sets `release`, which the coroutine polls every 5 ms, so
    // the running state can be inspected for as long as needed.
    list->setRefreshHandler([&]() -> QCoro::Task<void> {
        ++runs;
        while (!release) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    });
    window.show();
    test::waitFor(20);
    auto* indicator = list->findChild<QWidget*>("refreshIndicator");
    ASSERT_NE(indicator, nullptr);

    // The key goes to the window, not the list, and the handler has to start before keyClick
    // returns, as no waiting comes before the count.
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(indicator->isVisible());
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);  // ignored while running
    EXPECT_EQ(runs, 1);
    release = true;
    ASSERT_TRUE(test::waitUntil([&] { return !list->isRefreshing(); }, 5000));
    EXPECT_FALSE(indicator->isVisible());
    // Has to be false again before the next trigger, or the handler would finish at once without
    // suspending.
    release = false;

    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(runs, 2);
    release = true;
    ASSERT_TRUE(test::waitUntil([&] { return !list->isRefreshing(); }, 5000));
    release = false;

    // Two notches of the wheel up at the top pull; one does not.
    auto wheel = [&](int dy) {
        QPoint at = list->viewport()->rect().center();
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, dy),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    };
    wheel(120);
    EXPECT_EQ(runs, 2);
    wheel(120);
    EXPECT_EQ(runs, 3);
    release = true;
    ASSERT_TRUE(test::waitUntil([&] { return !list->isRefreshing(); }, 5000));
    release = false;

    // A drag down from the top.
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 20));
    // As in a real drag, the move names no button of its own but reports the left one as held. It
    // goes from y 20 to y 120, a pull of 100 pixels.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 120), viewport->mapToGlobal(QPointF(100, 120)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 120));
    EXPECT_EQ(runs, 4);
    release = true;
    ASSERT_TRUE(test::waitUntil([&] { return !list->isRefreshing(); }, 5000));
}

TEST(ResponsiveCenter, LimitsWidthAndCentres) {
    QWidget window;
    auto* child = new QWidget;
    auto* center = new ResponsiveCenter(child, 600, 16, &window);
    window.resize(1000, 300);
    window.show();  // a hidden widget gets its resize only when shown
    // At 1000 the limit of 600 applies and leaves 200 on each side. At 400 the padding decides:
    // 400 - 2 * 16 = 368, starting at x 16.
    for (auto [width, expected] : {std::pair{1000, 600}, std::pair{400, 368}}) {
        center->setGeometry(0, 0, width, 300);
        EXPECT_EQ(child->width(), expected);
        EXPECT_EQ(child->x(), (width - expected) / 2);
    }
}

TEST(CopyButton, TurnsIntoACheckForTwoSeconds) {
    CopyButton button("ABCDEF");
    button.show();
    button.click();
    EXPECT_EQ(QApplication::clipboard()->text(), "ABCDEF");
    EXPECT_TRUE(button.copied());
    // Still a check after 1.5 seconds and gone within about another 1.5, which brackets the two
    // seconds without depending on exact timing.
    test::waitFor(1500);
    EXPECT_TRUE(button.copied());
    ASSERT_TRUE(test::waitUntil([&] { return !button.copied(); }, 1500));
}

TEST(AppDialog, GivesThePressedButtonOrNothing) {
    QWidget window;
    window.show();
    std::optional<QString> answer;
    // `answer` stays unset until the dialog closes, so has_value() tells an open dialog from one
    // closed with an empty answer.
    auto ask = [&]() -> QCoro::Task<void> {
        auto* dialog = new AppDialog(&window, "Title", "Text");
        dialog->addButton("skip", "Skip");
        dialog->addButton("ok", "OK", AppDialog::Kind::Filled);
        answer = co_await dialog->run();
    };
    startDetached(nullptr, ask(), "dialog question");
    // The dialog can be looked up right away because the coroutine runs up to its first
    // suspension, inside run(), before startDetached returns. The QPointer turns null if the
    // dialog is deleted, so the check after closing accepts a deleted dialog as well as a hidden
    // one.
    QPointer<AppDialog> dialog = window.findChild<AppDialog*>("dialog");
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>("dialogButton_ok")->click();
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(*answer, "ok");
    EXPECT_TRUE(!dialog || !dialog->isVisible());

    // Without the reset, the wait below would end at once on the earlier "ok".
    answer.reset();
    startDetached(nullptr, ask(), "dialog question");
    AppDialog* second = nullptr;
    // The first dialog may still exist, hidden, under the same name, so the visible one is picked.
    for (auto* d : window.findChildren<AppDialog*>("dialog"))
        if (d->isVisible()) second = d;
    ASSERT_NE(second, nullptr);
    QTest::keyClick(second, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 5000));
    // Escape gives an empty string rather than the id of a button.
    EXPECT_EQ(*answer, "");
}

}  // namespace
}  // namespace lirma
