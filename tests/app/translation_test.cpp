// The translations: the translator chosen for the user's languages at start, and a walk through
// every screen of the real window under the pseudo translation of the committed .ts, in which
// any text still in plain English is one that bypasses the translator (or is missing from the
// .ts: the pseudo file is made from it).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <set>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/app_initializer.h"
#include "app/app_translations.h"
#include "app/main_menu.h"
#include "core/crypto/address_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/home/tx_history_list.h"
#include "presentation/screens/host/host_fixture.h"
#include "presentation/widgets/bottom_sheet.h"
#include "state/providers/address_book_provider.h"
#include "support/pseudo_translation.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

using test::AppHarness;

// A folder holding the pseudo translation under a language's file name.
class TranslationFolder {
public:
    explicit TranslationFolder(const QString& language) {
        EXPECT_TRUE(QFile::copy(test::pseudoTranslationFile(),
                                path() + "/lirma_wallet_" + language + ".qm"))
            << test::pseudoTranslationFile().toStdString();
    }
    QString path() const { return QString::fromStdString(dir_.path()); }

private:
    test::TempDir dir_;
};

const char* const kProbe = "Confirm & Send";

QString probe() { return QCoreApplication::translate("lirma::ConfirmSendScreen", kProbe); }

TEST(AppTranslations, TheFirstPreferredLanguageWithATranslationIsLoaded) {
    TranslationFolder folder("de");
    const struct {
        QStringList uiLanguages;
        QString loaded;
    } cases[] = {
        {{"de-AT", "de"}, "de"},
        {{"fr-FR", "de-CH"}, "de"},  // no French: the next preference
        {{"en-GB", "de"}, ""},       // English first: the sources, nothing loaded
        {{"fr-FR", "it"}, ""},
        {{"C"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uiLanguages.join(',').toStdString());
        EXPECT_EQ(AppTranslations::install(*qApp, c.uiLanguages, folder.path()), c.loaded);
        EXPECT_EQ(probe() != kProbe, !c.loaded.isEmpty()) << probe().toStdString();
        AppTranslations::uninstall(*qApp);
        EXPECT_EQ(probe(), kProbe);
    }
    // The shipped languages are embedded in the program; German, all its texts still to be
    // translated, is not loaded (Qt's German texts alone would mix two languages).
    EXPECT_EQ(AppTranslations::install(*qApp, {"de-DE"}), "");
    EXPECT_TRUE(QFile::exists(QString(AppTranslations::kFolder) + "/lirma_wallet_de.qm"));
    EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
}

// ---- the pseudo-translated walk ----------------------------------------------------------------

struct Shown {
    QString text;
    QString where;
};

// A widget named by its class, its object name and the nearest named ancestors.
QString describe(const QObject* object) {
    QString out = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty()) out += " '" + object->objectName() + "'";
    int named = 0;
    for (const QObject* p = object->parent(); p && named < 2; p = p->parent()) {
        if (p->objectName().isEmpty()) continue;
        out += (named++ == 0 ? " in " : " < ") + p->objectName();
    }
    return out;
}

QString plain(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The text of a button or menu entry as shown: "&Send" shows "Send", "&&" one "&".
QString shownLabel(QString text) {
    text.replace("&&", QStringLiteral("\x01"));
    text.remove('&');
    return text.replace(QChar(1), '&');
}

class TextCollector {
public:
    void add(const QString& text, const QObject* from, const char* what) {
        const QString t = plain(text).trimmed();
        if (!t.isEmpty()) texts.push_back({t, describe(from) + " (" + what + ")"});
    }
    void addMenu(const QMenu* menu) {
        if (!menu || !menus_.insert(menu).second) return;
        // Menus filled when they open are filled now.
        Q_EMIT const_cast<QMenu*>(menu)->aboutToShow();
        add(menu->title(), menu, "menu title");
        addActions(menu->actions(), menu);
    }
    void addActions(const QList<QAction*>& actions, const QObject* owner) {
        for (const QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible()) continue;
            add(shownLabel(action->text()), owner, "menu entry");
            if (action->toolTip() != shownLabel(action->text()))
                add(action->toolTip(), owner, "menu entry tooltip");
            addMenu(action->menu());
        }
    }
    void addWidget(QWidget* w) {
        // The recovery phrase's words are data.
        if (w->objectName() == "word") return;
        if (w->isWindow()) add(w->windowTitle(), w, "window title");
        add(w->toolTip(), w, "tooltip");
        add(w->accessibleName(), w, "accessible name");
        add(w->accessibleDescription(), w, "accessible description");
        if (auto* label = qobject_cast<QLabel*>(w)) add(label->text(), w, "text");
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(shownLabel(button->text()), w, "text");
            if (auto* tool = qobject_cast<QToolButton*>(w)) addMenu(tool->menu());
            if (auto* push = qobject_cast<QPushButton*>(w)) addMenu(push->menu());
        }
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            add(field->placeholderText(), w, "placeholder");
            if (field->isReadOnly()) add(field->text(), w, "text");
        }
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            add(edit->placeholderText(), w, "placeholder");
            if (edit->isReadOnly()) add(edit->toPlainText(), w, "text");
        }
        if (auto* edit = qobject_cast<QTextEdit*>(w)) {
            add(edit->placeholderText(), w, "placeholder");
            if (edit->isReadOnly()) add(edit->toPlainText(), w, "text");
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) add(combo->itemText(i), w, "item");
        }
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(tabs->tabText(i), w, "tab");
                add(tabs->tabToolTip(i), w, "tab tooltip");
            }
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            // What a delegate paints and a screen reader reads, from the rows' roles.
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, view->rootIndex());
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole),
                                 int(Qt::AccessibleTextRole), int(Qt::AccessibleDescriptionRole)}) {
                    add(index.data(role).toString(), w, "row");
                }
                for (int role = Qt::UserRole; role < Qt::UserRole + 16; ++role) {
                    const QVariant value = index.data(role);
                    if (value.typeId() == QMetaType::QString) add(value.toString(), w, "row");
                }
            }
        }
        if (auto* bar = qobject_cast<QMenuBar*>(w)) addActions(bar->actions(), bar);
    }
    // Every shown widget of every open window.
    void addWindows() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            addWidget(top);
            for (QWidget* w : top->findChildren<QWidget*>()) {
                if (w->isVisibleTo(top)) addWidget(w);
            }
            // Menus a page keeps for its buttons and rows, shown when asked for.
            for (QMenu* menu : top->findChildren<QMenu*>()) addMenu(menu);
        }
    }

    std::vector<Shown> texts;

private:
    std::set<const QMenu*> menus_;
};

// What may stay as it is: data (addresses, hashes, amounts, heights, the denom, web and node
// addresses) and the test's own data (names the user gave, the chain's texts).
class EnglishFinder {
public:
    explicit EnglishFinder(QStringList data) : data_(std::move(data)) {
        // Longest first, so that a name inside another is not cut out of it first.
        std::sort(data_.begin(), data_.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    bool isEnglish(QString text) const {
        // Long values are shown with zero-width break points.
        text.remove(QChar(0x200B));
        for (const QString& d : data_) text.remove(d);
        static const QRegularExpression kData(
            "https?://\\S+"                                        // links
            "|(/[\\w.-]+){2,}/?|(/[\\w.-]+)+/"                     // paths
            "|lirma(valoper)?1[0-9a-z]*((…|\\.\\.\\.)[0-9a-z]*)?"  // addresses, shortened
            "|\\b[0-9A-Fa-f]{4,}(…|\\.\\.\\.)[0-9A-Fa-f]{4,}\\b"   // shortened hashes
            "|\\b(?=[0-9A-Fa-f]*\\d)[0-9A-Fa-f]{8,}\\b"            // hashes
            "|\\b(LRM|nlirma|Qt|MIT)\\b");                         // the denoms, names
        text.remove(kData);
        // Any run of two plain Latin letters left is a word no translator saw: pseudo-translated
        // letters are all accented.
        static const QRegularExpression kWord("[A-Za-z]{2,}");
        return text.contains(kWord);
    }

private:
    QStringList data_;
};

class PseudoTranslatedWalk : public test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_EQ(AppTranslations::install(*qApp, {"de-DE"}, folder_.path()), "de");
    }
    void TearDown() override { AppTranslations::uninstall(*qApp); }

    // Shows a route of the real window and waits for one of its widgets.
    template <typename Args = NoArgs>
    void show(const RouteDef<Args>& route, const char* waitFor, Args args = {}) {
        router->go(route, std::move(args));
        ASSERT_TRUE(await(waitFor)) << waitFor << " on " << route.pattern << ", shown: " << path();
        test::waitFor(100);
    }
    void showPath(const std::string& path, const char* waitFor) {
        router->go(path);
        ASSERT_TRUE(await(waitFor)) << waitFor << " on " << path;
        test::waitFor(100);
    }

    // Collects what the open windows show now and reports every English text.
    void check(const std::string& screen) {
        TextCollector collector;
        collector.addWindows();
        EnglishFinder finder(data);
        ++screens_;
        for (const Shown& s : collector.texts) {
            if (finder.isEnglish(s.text) && reported_.insert(s.where + s.text).second) {
                english_ += "\n  " + screen + ": " + s.where.toStdString() + ": \"" +
                            s.text.toStdString() + "\"";
            }
        }
    }

    QStringList data;
    std::string english_;
    int screens_ = 0;

private:
    TranslationFolder folder_{"de"};
    std::set<QString> reported_;
};

TEST_F(PseudoTranslatedWalk, NoScreenShowsEnglish) {
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    const std::string valoper = AddressService::toValoperAddress(address);
    const std::string kTitle = "Longer blocks for everyone";
    const std::string kSummary = "Raise the block size limit";
    const std::string kContact = "Bob Exchange";
    const std::string kNodeError = "insufficient funds: spendable balance is smaller";
    const std::string kHash = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";
    data = {"Main", QString::fromStdString(kTitle), QString::fromStdString(kSummary),
            QString::fromStdString(kContact), QString::fromStdString(kNodeError), "lirma-mainnet",
            // The proposals' message type, as the node names it.
            "Msg Exec Legacy Content", "deposit 42", "Carol", QString(300, 'x')};

    // State for every screen: funds, vesting, collateral with an unbonding entry, a jailed
    // validator, proposals in each period, a saved contact and history of every kind.
    app.setBalance(address, 12'345'678'901, 3'000'000'000);
    test::SimAccount& account = app.chain().accountOf(address);
    account.collateral = Amount(500'000'000'000);
    account.unbonding.push_back({Amount(1'000'000'000), 121});
    app.chain().addValidator(valoper, true);
    for (int status : {1, 2, 3, 4}) {
        app.chain().addProposal({.id = std::uint64_t(status),
                                 .title = kTitle,
                                 .summary = kSummary,
                                 .proposer = other,
                                 .status = status,
                                 .tally = {"10", "2", "3", "1"}});
    }
    app.chain().pastSend(other, address, "1500000000", "a memo", 90, 3600);
    app.chain().pastSend(address, other, "250000000", {}, 91, 600);
    app.chain().pastVote(address, "2", "VOTE_OPTION_YES", 92, 500);
    app.chain().pastUnjail(address, valoper, 93, 400);
    app.chain().pastGrant(address, other, 94, 300);
    app.chain().pastCollateral(true, address, "1000000000", 95, 200);
    app.chain().pastVestingReward(address, "7000000", 12, 96, 100);
    app.chain().pastContractCall(address, other, "claim", "0", 97, 50);
    data << "claim"
         << "Claim"
         << "a memo";
    test::awaitTask(app.container().read(addressBookRepositoryProvider)->add(kContact, other));

    AppInitializer& init = app.startApp("/home");
    router = &app.router();
    const QString card = QString::fromStdString("walletCard_" + walletId);
    ASSERT_TRUE(test::waitUntil([&] {
        QWidget* shown = app.find(card);
        auto* balance = shown ? shown->findChild<QLabel*>("walletBalance") : nullptr;
        return balance && balance->text().endsWith("LRM");
    }));
    check("home");
    showPath("/wallet/" + walletId, "sendButton");
    ASSERT_TRUE(test::waitUntil(
        [&] {
            auto* list = app.find<QAbstractItemView>("txHistoryList");
            return list && list->model() && list->model()->rowCount() >= 8;
        },
        10000));
    check("wallet with history");
    // Each row's detail sheet.
    auto* list = app.find<TxHistoryList>("txHistoryList");
    for (int row = 0; row < list->historyModel()->rowCount(); ++row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        test::waitFor(50);
        auto* sheet = app.findIn<BottomSheet>(&app.window(), "bottomSheet");
        ASSERT_NE(sheet, nullptr) << "row " << row;
        check("transaction sheet " + std::to_string(row));
        sheet->close();
        test::waitFor(50);
    }

    // The wallet's dialogs.
    page()->findChild<QAction*>("menuRename")->trigger();
    test::waitFor(100);
    check("rename dialog");
    app.click("dialogButton_cancel");
    page()->findChild<QAction*>("menuDelete")->trigger();
    test::waitFor(100);
    check("delete dialog");
    app.click("dialogButton_cancel");
    test::waitFor(100);

    // Onboarding.
    show(routes::onboardingCreate, "createButton");
    check("welcome");
    show(routes::onboardingBackup, "confirmCheck");
    check("backup");
    click("confirmCheck");
    click("continueButton");
    ASSERT_TRUE(await("verifyQuestion"));
    click("verifyButton");
    check("backup check");
    show(routes::onboardingImport, "wordCountChoice");
    check("import");
    click("modePaste");
    ASSERT_TRUE(await<QPlainTextEdit>("pasteField"));
    find<QPlainTextEdit>("pasteField")->setPlainText("abandon abandon zoo");
    click("importButton");
    check("import, pasted");
    show(routes::onboardingName, "nameField", NameWalletArgs{SecretText(std::string_view(phrase))});
    check("name");
    show(routes::authPin, "pinField");
    check("PIN");

    // Sending and receiving.
    show(routes::send, "recipientField");
    click("continueButton");  // the form's errors
    check("send form");
    type("recipientField", QString::fromStdString(address));
    type("amountField", "0,5");
    type("memoField", QString(300, 'x'));
    click("continueButton");
    check("send form, refused");
    show(routes::sendConfirm, "confirmButton", ConfirmSendArgs{other, "2500000000", "deposit 42"});
    check("send confirm");
    show(routes::sendResult, "resultTitle", SendResultArgs{true, kHash, {}, "deposit 42"});
    check("send sent");
    show(routes::sendResult, "resultTitle", SendResultArgs{false, {}, kNodeError, {}});
    check("send failed");
    show(routes::receive, "addressDisplay");
    check("receive");

    // Settings.
    show(routes::settings, "securityTile");
    check("settings");
    show(routes::settingsSecurity, "changePinTile");
    check("security");
    show(routes::settingsNodes, "addNodeTile");
    check("nodes");
    tap(find("addNodeTile"));
    check("add node dialog");
    app.click("dialogButton_cancel");
    test::waitFor(100);
    show(routes::settingsAddressBook, "addContactButton");
    check("address book");
    type("contactAddress", "lirma1nonsense");
    type("contactName", "Carol");
    click("addContactButton");
    ASSERT_TRUE(await("contactError"));
    check("address book, refused");
    show(routes::authPinChange, "pinField");
    check("change PIN");

    // The host screens.
    show(routes::host, "entry_governance");
    check("host");
    show(routes::collateral, "depositButton");
    check("collateral");
    show(routes::collateralDeposit, "amountField");
    check("deposit");
    show(routes::collateralWithdraw, "amountField");
    check("withdraw");
    show(routes::collateralConfirm, "confirmButton", CollateralConfirmArgs{"1000000000", true});
    check("collateral confirm");
    show(routes::collateralResult, "resultHeading", CollateralResultArgs{true, kHash, {}, false});
    check("collateral result");
    show(routes::grant, "granteeField");
    check("grant");
    show(routes::grantConfirm, "confirmButton", GrantConfirmArgs{other});
    check("grant confirm");
    show(routes::grantResult, "resultHeading", GrantResultArgs{false, {}, kNodeError});
    check("grant result");
    show(routes::unjail, "jailCard");
    check("unjail");
    show(routes::governance, "proposalCard_2");
    check("governance");
    for (const char* id : {"1", "2", "3", "4"}) {
        show(routes::proposal, "proposalTitle", ProposalArgs{id});
        check(std::string("proposal ") + id);
    }
    // A node that answers nonsense: the failures' own texts.
    const auto nonsense = [](test::FakeResponse) { return test::FakeResponse::raw("not json"); };
    app.chain().setFault("GET", "/chain-api/cosmos/gov/v1/proposals/9", nonsense);
    show(routes::proposal, "proposalMessage", ProposalArgs{"9"});
    check("proposal, node failing");

    // The About window.
    init.mainMenu()->showAbout();
    test::waitFor(100);
    check("about");
    app.click("dialogButton_close");
    test::waitFor(100);

    // Last: the set-PIN pad shows only while no PIN is stored.
    test::awaitTask(app.storage().eraseAll());
    show(routes::onboardingPin, "numberPad",
         SetPinArgs{SecretText(std::string_view(phrase)), "Main"});
    check("set PIN");

    EXPECT_TRUE(english_.empty()) << "English left on " << screens_ << " screens:" << english_;
}

// The window a failed start shows, under the pseudo translation: its title, its sentence and the
// failure's own text (from the local store) are all translated.
TEST(PseudoTranslatedStart, TheErrorWindowIsTranslated) {
    TranslationFolder folder("de");
    ASSERT_EQ(AppTranslations::install(*qApp, {"de"}, folder.path()), "de");
    test::TempDir dir;
    // A file where the store's folder should be: the store cannot be opened.
    QFile blocker(QString::fromStdString(dir.file("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TextCollector collector;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&collector] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            collector.addWidget(box);
            for (QWidget* w : box->findChildren<QWidget*>()) {
                if (w->isVisibleTo(box)) collector.addWidget(w);
            }
            box->close();
        }
    });
    closer.start();
    AppEntry entry;
    EXPECT_FALSE(entry.start(
        {dir.file("blocked") + "/store", std::make_shared<InMemorySecureStoreBackend>()}));
    AppTranslations::uninstall(*qApp);

    ASSERT_FALSE(collector.texts.empty());
    // The standard button's text is Qt's own, translated by Qt's catalogue.
    const EnglishFinder finder({"Close"});
    for (const Shown& s : collector.texts) {
        EXPECT_FALSE(finder.isEnglish(s.text))
            << s.where.toStdString() << ": " << s.text.toStdString();
    }
}

}  // namespace
}  // namespace lirma
