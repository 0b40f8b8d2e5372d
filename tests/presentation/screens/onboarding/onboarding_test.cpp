/*
 * Walks through onboarding as a user does, by clicks, keys and typed text, from the create screen
 * over backup or import to naming, the PIN and home. The fixtures start the app in their
 * constructors, so a test begins on the create screen, or on the import screen when it uses
 * ImportFixture. Progress is read from the router's path, and casts to a concrete screen follow
 * from which page is on top. The import tests go on to the stored wallet to check its address and
 * phrase.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "core/bytes.h"
#include "core/crypto/mnemonic_service.h"
#include "core/json.h"
#include "data/services/secure_storage_service.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/onboarding/backup_mnemonic_screen.h"
#include "presentation/screens/onboarding/import_wallet_screen.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fixtures.h"

namespace lirma {
namespace {

using test::AppHarness;
using test::awaitTask;

// 23 times "abandon " and then "art" make 24 words. The last word carries the checksum, so
// "abandon" 24 times is made of listed words and is still refused, which the error test relies on.
const QString kValidPhrase = QString("abandon ").repeated(23) + "art";  // zero entropy

struct OnboardingFixture : ::testing::Test {
    OnboardingFixture() {
        // The flow ends on "/home" once a wallet is stored, so the route has to exist.
        app.addRoute(routes::home.pattern);
        app.start("/onboarding/create");
    }
    AppHarness app;
};

TEST_F(OnboardingFixture, CreateScreenLinksAndNoWayBackAtTheStart) {
    EXPECT_EQ(app.find("backButton"), nullptr);
    EXPECT_EQ(app.text("appTitle"), "Lirma Wallet");
    EXPECT_EQ(app.text("appSubtitle"), "Secure wallet for the Lirma blockchain");
    EXPECT_EQ(app.text("createButton"), "Create New Wallet");
    EXPECT_EQ(app.text("importButton"), "Import Existing Wallet");
    app.click("termsLink");
    app.click("privacyLink");
    // Fatal, since the entries are indexed below. They follow the order of the clicks.
    ASSERT_EQ(app.openedUrls.size(), 2u);
    EXPECT_EQ(app.openedUrls[0].scheme(), "https");
    EXPECT_EQ(app.openedUrls[0].path(), "/terms/");
    EXPECT_EQ(app.openedUrls[1].path(), "/privacy/");
}

TEST_F(OnboardingFixture, BackupShowsThePhraseThenVerifiesOneWord) {
    app.click("createButton");
    ASSERT_EQ(app.path(), "/onboarding/backup");
    // The cast is unchecked and rests on the path asserted just above.
    auto* backup = static_cast<BackupMnemonicScreen*>(app.page());
    // Kept as a copy, to be compared at the end with the phrase of a newly opened screen.
    const QStringList words = backup->words();
    ASSERT_EQ(words.size(), 24);
    EXPECT_EQ(app.page()->title(), "Back Up Seed Phrase");
    // Continue does not exist until the user has confirmed the phrase was written down.
    EXPECT_EQ(app.find("continueButton"), nullptr);
    app.click("confirmCheck");
    EXPECT_EQ(app.find("confirmCheck"), nullptr);  // confirming cannot be undone
    app.click("continueButton");
    EXPECT_EQ(app.page()->title(), "Verify Backup");

    // The index counts from zero and the question from one: index 4 asks for word #5.
    const int asked = backup->askedIndex();
    EXPECT_EQ(app.text("verifyQuestion"), QString("What is word #%1?").arg(asked + 1));
    EXPECT_EQ(app.find<QLineEdit>("verifyAnswer")->placeholderText(),
              QString("Enter word #%1").arg(asked + 1));
    EXPECT_EQ(QApplication::focusWidget(), app.find("verifyAnswer"));
    // The wrong answer must differ from the right one, so "abandon" steps in when "zoo" happens to
    // be the word asked for.
    const QString wrong = words[asked] == "zoo" ? "abandon" : "zoo";
    app.type("verifyAnswer", wrong);
    app.click("verifyButton");
    EXPECT_EQ(app.text("verifyError"), "Incorrect word. Please try again.");
    EXPECT_EQ(app.path(), "/onboarding/backup");

    app.find<QLineEdit>("verifyAnswer")->clear();
    // Case and surrounding spaces do not matter: for "zoo" this enters "  ZOO ". Return submits
    // like the button.
    app.type("verifyAnswer", "  " + words[asked].toUpper() + " ");
    app.key(Qt::Key_Return);
    ASSERT_EQ(app.path(), "/onboarding/name");

    // Back from the name screen: the same word is asked, the last error still shown.
    app.key(Qt::Key_Escape);
    ASSERT_EQ(app.path(), "/onboarding/backup");
    // The name screen was pushed above this one, so the same screen object returns with its state.
    EXPECT_EQ(backup->askedIndex(), asked);
    EXPECT_EQ(app.text("verifyError"), "Incorrect word. Please try again.");

    // Opening the screen again gives another phrase.
    app.key(Qt::Key_Escape);
    ASSERT_EQ(app.path(), "/onboarding/create");
    app.click("createButton");
    // The page is fetched anew, because `backup` belongs to the screen that was just left.
    EXPECT_NE(static_cast<BackupMnemonicScreen*>(app.page())->words(), words);
}

TEST_F(OnboardingFixture, NameIsRequiredAndTrimmed) {
    // Pushed directly with a phrase, which skips the backup or import step.
    app.router().push(routes::onboardingName, NameWalletArgs{kValidPhrase.toStdString()});
    test::waitFor();
    EXPECT_EQ(app.page()->title(), "Name Your Wallet");
    EXPECT_EQ(app.text("nameField"), "My Wallet");
    // Three spaces trim to nothing, so they count as no name.
    app.find<QLineEdit>("nameField")->setText("   ");
    app.click("continueButton");
    EXPECT_EQ(app.text("nameError"), "Please enter a name");
    EXPECT_EQ(app.path(), "/onboarding/name");

    app.find<QLineEdit>("nameField")->setText("  Savings ");
    app.key(Qt::Key_Return);
    ASSERT_EQ(app.path(), "/onboarding/pin");
    // Create, name and PIN: the name screen stays below, so going back is possible.
    EXPECT_EQ(app.stack().size(), 3u);
}

// Starts each test on the import screen, one step above the create screen.
struct ImportFixture : OnboardingFixture {
    // This is the create screen's button. The import screen has its own button of the same name,
    // which the tests click to submit.
    ImportFixture() { app.click("importButton"); }
    // Valid only while the import screen is on top, as the cast is unchecked. A test that moves on
    // must keep the pointer from before.
    ImportWalletScreen* screen() { return static_cast<ImportWalletScreen*>(app.page()); }
    // Fields are numbered from 1, like the words shown to the user.
    QString field(int i) { return app.text(QString("wordField_%1").arg(i)); }
};

TEST_F(ImportFixture, SuggestsWordsAndPicksThem) {
    ASSERT_EQ(app.path(), "/onboarding/import");
    EXPECT_EQ(app.page()->title(), "Import Wallet");
    app.type("wordField_3", "ab");
    // The BIP-39 list has more words beginning with "ab", such as "absent", so this also fixes the
    // limit of five suggestions.
    EXPECT_EQ(screen()->suggestions(),
              QStringList({"abandon", "ability", "able", "about", "above"}));
    ASSERT_NE(app.find("suggestionRow"), nullptr);
    app.click("suggestion_about");
    EXPECT_EQ(field(3), "about");
    EXPECT_EQ(app.find("suggestionRow"), nullptr);
    // Picking a word moves the focus on, so the next one can be typed at once.
    EXPECT_EQ(QApplication::focusWidget(), app.find("wordField_4"));

    app.type("wordField_4", "ab ");  // not trimmed: a trailing space matches nothing
    EXPECT_TRUE(screen()->suggestions().isEmpty());
    EXPECT_EQ(app.find("suggestionRow"), nullptr);
}

TEST_F(ImportFixture, SpreadsAPastedPhraseOverTheFields) {
    QStringList many;
    for (int i = 1; i <= 25; ++i) many << QString("w%1").arg(i);
    // Pasted into field 7, the phrase still fills from field 1. The 25th word has no field and is
    // dropped.
    app.find<QLineEdit>("wordField_7")->setText(many.join(" \t "));
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(field(i), QString("w%1").arg(i));
    // Filling the fields in code must not open the suggestions as typing does.
    EXPECT_FALSE(screen()->suggestionsShowing());

    app.find<QLineEdit>("wordField_2")->setText("x y z");  // fewer than 24: kept as typed
    EXPECT_EQ(field(2), "x y z");
    EXPECT_EQ(field(3), "w3");
    app.find<QLineEdit>("wordField_5")->setText("abandon\tabandon");  // no space character
    EXPECT_EQ(field(5), "abandon\tabandon");
}

TEST_F(ImportFixture, ReportsEveryInputError) {
    app.click("importButton");
    EXPECT_EQ(app.text("importError"), "Please fill in all 24 words");
    app.type("wordField_1", "a");
    EXPECT_EQ(app.find("importError"), nullptr);  // typing clears it
    // Spread over all 24 fields, this gets past the check for empty fields and fails on the
    // checksum.
    app.find<QLineEdit>("wordField_1")->setText(QString("abandon ").repeated(24).trimmed());
    app.click("importButton");
    EXPECT_EQ(app.text("importError"), "Invalid seed phrase");

    app.click("modePaste");  // switching clears the error and keeps both inputs
    EXPECT_EQ(app.find("importError"), nullptr);
    struct Case {
        QString text;
        QString error;
    };
    // A length outside the five allowed gives the count message, while 12 and 24 words pass that
    // check and fail on the checksum. The trailing space of the repeats adds no word: 11 repeats
    // are reported as 11. The empty text is reported as 1.
    const Case cases[] = {
        {"", "Seed phrase must be 12, 15, 18, 21 or 24 words (got 1)"},
        {QString("abandon ").repeated(11),
         "Seed phrase must be 12, 15, 18, 21 or 24 words (got 11)"},
        {QString("abandon ").repeated(23),
         "Seed phrase must be 12, 15, 18, 21 or 24 words (got 23)"},
        {QString("abandon ").repeated(25),
         "Seed phrase must be 12, 15, 18, 21 or 24 words (got 25)"},
        {QString("abandon ").repeated(12), "Invalid seed phrase"},
        {QString("abandon ").repeated(24), "Invalid seed phrase"},
    };
    for (const Case& c : cases) {
        app.find<QPlainTextEdit>("pasteField")->setPlainText(c.text);
        app.click("importButton");
        EXPECT_EQ(app.text("importError"), c.error) << c.text.toStdString();
    }
    app.click("clearPaste");
    EXPECT_EQ(app.text("pasteField"), "");
    // The clear button is there only while the paste field holds text.
    EXPECT_EQ(app.find("clearPaste"), nullptr);
    app.click("modeWords");
    // The words spread over the fields before the switch to paste mode are still there.
    EXPECT_EQ(field(1), "abandon");
}

// Once the phrase is taken, the screen left below the next one keeps nothing of it: no text,
// no undo that would bring it back.
TEST_F(ImportFixture, AnAcceptedPhraseLeavesNothingInTheFields) {
    // Taken now, because screen() would cast the name screen once the phrase is accepted.
    ImportWalletScreen* import = screen();
    // Typed, since setText() clears a line edit's undo history by itself and would leave the check
    // below nothing to find.
    for (int i = 1; i <= 24; ++i) app.type(QString("wordField_%1").arg(i), "abandon");
    app.find<QLineEdit>("wordField_24")->setText("art");
    import->findChild<QPlainTextEdit*>("pasteField")->setPlainText("a half-typed phrase");
    app.click("importButton");
    ASSERT_EQ(app.path(), "/onboarding/name");
    // Searched from the import screen itself, as it now lies below the top page. The pattern picks
    // out the word fields by object name.
    for (auto* field : import->findChildren<QLineEdit*>(QRegularExpression("^wordField_"))) {
        EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
        EXPECT_FALSE(field->isUndoAvailable()) << field->objectName().toStdString();
    }
    auto* paste = import->findChild<QPlainTextEdit*>("pasteField");
    EXPECT_EQ(paste->toPlainText(), "");
    // A plain text edit keeps its undo history in its document, so an empty text alone would not
    // prove the phrase is gone.
    EXPECT_FALSE(paste->document()->isUndoAvailable());
}

// A 12-word phrase typed word by word after choosing its length, and one of 15 words pasted into
// a field (the length follows it), import wallets on the same derivation path as 24 words: the
// addresses are those an independent implementation derives.
TEST_F(ImportFixture, ShorterPhrasesImportToTheAddressesOfAnIndependentImplementation) {
    const Json wallets = Json::parse(test::readFixture("crypto/wallets.json"));
    const Json& twelve = wallets[4];
    const QStringList words = QString::fromStdString(twelve["mnemonic"]).split(' ');
    ASSERT_EQ(words.size(), 12);
    app.setPin("111111");
    auto* count = app.find<QComboBox>("wordCountChoice");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->currentText(), "24") << "a backup of this wallet is 24 words";
    // The shorter length has to be chosen before typing: it hides the fields from 13 on and
    // changes the number in the error message.
    count->setCurrentIndex(count->findText("12"));
    EXPECT_EQ(screen()->wordCount(), 12);
    EXPECT_EQ(app.find("wordField_13"), nullptr) << "hidden";
    app.click("importButton");
    EXPECT_EQ(app.text("importError"), "Please fill in all 12 words");
    for (int i = 0; i < 12; ++i) app.type(QString("wordField_%1").arg(i + 1), words[i]);
    app.click("importButton");
    ASSERT_EQ(app.path(), "/onboarding/name");
    app.click("continueButton");
    ASSERT_TRUE(app.reach("/home"));
    auto stored = app.container().read(walletsProvider)->state();
    ASSERT_EQ(stored.size(), 1u);
    // The address comes from the whole derivation, so a different path or a misread word would
    // change it.
    EXPECT_EQ(stored[0].address(), twelve["address"].get<std::string>());

    // Fifteen words pasted into one field set the length to 15.
    app.router().push(routes::onboardingImport);
    test::waitFor();
    // 20 bytes are 160 bits of entropy; with 5 checksum bits that makes 165, or 15 words of 11
    // bits.
    const std::string fifteen = MnemonicService::fromEntropy(Bytes(20, 0x7f));
    app.find<QLineEdit>("wordField_1")->setText(QString::fromStdString(fifteen));
    EXPECT_EQ(screen()->wordCount(), 15);
    // The last word stands in field 15, so the paste was spread over the new length.
    EXPECT_EQ(field(15), QString::fromStdString(fifteen).split(' ').last());
    app.click("importButton");
    EXPECT_EQ(app.path(), "/onboarding/name");
}

TEST_F(ImportFixture, AcceptsAMessyValidPhraseAndStoresItNormalised) {
    app.setPin("111111");  // a further wallet: the PIN screen stores it at once
    app.click("modePaste");
    QString messy = "  " + kValidPhrase.toUpper();
    // Replaces every single space, so words end up separated by spaces and a line break, and the
    // two leading spaces grow as well.
    messy.replace(" ", "  \n ");
    app.find<QPlainTextEdit>("pasteField")->setPlainText(messy);
    app.click("importButton");
    ASSERT_EQ(app.path(), "/onboarding/name");
    app.click("continueButton");
    ASSERT_TRUE(app.reach("/home"));
    // Home is alone on the stack: back cannot return to a screen of the import.
    EXPECT_EQ(app.stack().size(), 1u);
    const auto wallets = app.container().read(walletsProvider)->state();
    ASSERT_EQ(wallets.size(), 1u);
    EXPECT_EQ(wallets[0].name(), "My Wallet");
    // Stored in lower case with single spaces, however it was entered.
    EXPECT_EQ(awaitTask(app.storage().getMnemonic(wallets[0].id())), kValidPhrase.toStdString());
}

}  // namespace
}  // namespace lirma
