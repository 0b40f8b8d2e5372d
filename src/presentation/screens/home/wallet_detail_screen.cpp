/*
 * Shows a single wallet, with address, balance, history and actions, and keeps it current from the
 * providers. `onWallets` decides whether the body is built, left alone or replaced by a one-line
 * message; `build` makes the widgets first and then subscribes to balance, history and pending
 * transactions. Those listeners store what they receive in members, and `showBalance` and
 * `showHistory` redraw from the members, so a click or a filter change can redraw without a fetch.
 * The menu actions are coroutines started detached; after a wait they check that the screen is
 * still there before they touch it. `historyAddress_` ties history, pending items, paging, export
 * and refresh to the same address.
 */
#include "presentation/screens/home/wallet_detail_screen.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "core/bytes.h"
#include "core/detached_task.h"
#include "core/errors.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/home/tx_detail_sheet.h"
#include "presentation/screens/home/tx_history_list.h"
#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/theme.h"
#include "presentation/widgets/address_display.h"
#include "presentation/widgets/balance_card.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/dialogs.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/refreshable_list.h"
#include "presentation/widgets/spinner.h"
#include "state/flows/flow_providers.h"
#include "state/flows/manage_wallet_flow.h"
#include "state/provider_container.h"
#include "state/providers/address_book_provider.h"
#include "state/providers/balance_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/tx_history_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

// Saves the new name; the dialog closes only once it is stored, and says so when it is not.
QCoro::Task<> saveName(QPointer<AppDialog> dialog, QPointer<QLineEdit> field,
                       QPointer<QLabel> error, std::shared_ptr<ManageWalletFlow> manage,
                       std::string id) {
    // The field's enabled state doubles as the "rename running" flag. Save and Enter both lead
    // here, so a second press during the wait finds the field disabled and returns.
    if (!dialog || !field || !field->isEnabled()) co_return;
    const QString name = field->text();
    // A name of spaces alone leaves the dialog open with no message. Trimming serves this test
    // only: " Savings " is passed to `rename` with its spaces.
    if (name.trimmed().isEmpty()) co_return;
    field->setEnabled(false);
    std::string failure;
    try {
        co_await manage->rename(id, name.toStdString());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // The wait can outlast the dialog, which the user may cancel meanwhile. With it gone there is
    // nowhere to report the outcome.
    if (!dialog) co_return;
    if (failure.empty()) {
        // Pressing Save does not close the dialog, because `renameWallet` registers it with
        // `keepOpenOn`; this call is what ends it.
        dialog->finishWith("save");
        co_return;
    }
    if (field) {
        // Without this the guard at the top would turn down the next attempt.
        field->setEnabled(true);
        field->setFocus();
    }
    if (error) {
        error->setText(
            QObject::tr("Failed to rename wallet: %1").arg(QString::fromStdString(failure)));
        error->show();
    }
}

// A menu row drawn by us, so that one row can be red; a click or Enter triggers its action.
class MenuRow : public QLabel {
public:
    // Both pointers are borrowed. The action owns this row once it is its default widget, and the
    // menu owns the action, so neither is gone while the row exists.
    MenuRow(const QString& text, QWidgetAction* action, QMenu* menu, bool danger)
        : QLabel(text), action_(action), menu_(menu) {
        setContentsMargins(16, 10, 24, 10);
        // A plain label takes no keyboard focus, and without focus `keyPressEvent` would not be
        // reached.
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint the row when the pointer enters or leaves it, which the hover surface
        // below depends on.
        setAttribute(Qt::WA_Hover);
        setTextColor(this, danger ? "error" : "onSurface");
        setSurface(this, {.hover = "surfaceContainerHighest"});
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { activate(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            activate();
            return;
        }
        // Keys the label has no use for stay unaccepted and so travel on to the parent widget.
        QLabel::keyPressEvent(event);
    }

private:
    // Closes first, so that the popup has given up its hold on mouse and keyboard before the
    // action opens a dialog. The wallet menu is not deleted on close, so `action_` is still valid
    // on the second line.
    void activate() {
        menu_->close();
        action_->trigger();
    }
    QWidgetAction* action_;
    QMenu* menu_;
};

}  // namespace

// Prepares what does not depend on the wallet: the refresh button, the name lookup, the menu. The
// body waits for `onWallets`.
WalletDetailScreen::WalletDetailScreen(ScreenEnv& env, std::string walletId)
    : env_(env), walletId_(std::move(walletId)) {
    setObjectName("WalletDetailScreen");
    setTitle(tr("Wallet"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::home.pattern)); });
    addRefreshButton();
    // The history search finds a transaction by the name its counterparty has in the book.
    if (env_.container) {
        auto book = env_.container->read(addressBookProvider);
        // An address that is not in the book yields an empty name, not an error.
        historyFilter_.nameOf = [book](const std::string& address) {
            return book->nameOf(address).value_or(std::string());
        };
        // The rows show saved names: a renamed or deleted contact repaints them; a search by
        // name runs again on the new names.
        contactsSub_ = book->listen([this](const std::vector<Contact>&) {
            if (historyLayout_) showHistory();
        });
    }

    menu_ = new QMenu(this);
    menu_->setObjectName("walletMenu");
    struct Item {
        const char* name;
        QString text;
        bool danger;
        // A pointer to the member coroutine lets the rows share one `connect` in the loop below; a
        // new menu entry needs just a line in `items`.
        QCoro::Task<> (WalletDetailScreen::*run)();
    };
    const Item items[] = {
        {"menuSeed", tr("Show Seed Phrase"), false, &WalletDetailScreen::showSeedPhrase},
        {"menuRename", tr("Rename Wallet"), false, &WalletDetailScreen::renameWallet},
        {"menuDelete", tr("Delete Wallet"), true, &WalletDetailScreen::deleteWallet},
    };
    for (const Item& item : items) {
        auto* action = new QWidgetAction(menu_);
        action->setObjectName(item.name);
        action->setText(item.text);
        // The action takes ownership of the row. The row shows the text itself; the text set on
        // the action is not what is drawn.
        action->setDefaultWidget(new MenuRow(item.text, action, menu_, item.danger));
        menu_->addAction(action);
        // `run` and `what` are copied because `items` ends with the constructor, long before a
        // click. The copied `what` points to a string literal, which lives as long as the program.
        connect(action, &QAction::triggered, this, [this, run = item.run, what = item.name] {
            startDetached(this, (this->*run)(), what);
        });
    }
    // The callback reads `menuButton_` at the time of the click, when this assignment has long
    // been made.
    menuButton_ = addAction(
        Icon::Menu, tr("More"),
        [this] {
            // Lines up the right edges of menu and button. With the button's lower right corner at
            // x = 340 and a menu 200 wide, the menu starts at 140 and ends at 340, so it opens to
            // the left and not past the window's edge.
            menu_->popup(
                menuButton_->mapToGlobal(QPoint(menuButton_->width(), menuButton_->height())) -
                QPoint(menu_->sizeHint().width(), 0));
        },
        "walletMenuButton");
    // Its actions need a wallet, so it stays hidden until `build` shows it.
    menuButton_->hide();

    // Comes last because `onWallets` shows or hides `menuButton_` and may run from here on.
    walletsSub_ = env_.container->listen(
        walletsProvider, [this](const std::vector<WalletModel>& wallets) { onWallets(wallets); });
}

// Has three outcomes: the wallet is here and already drawn, so the title alone changes; it is here
// but not drawn, or has another address, so the body is built; or it is missing, so one line
// replaces the body. `walletCount_` counts the whole list, this wallet included, and
// `deleteWallet` relies on that.
void WalletDetailScreen::onWallets(const std::vector<WalletModel>& wallets) {
    walletCount_ = wallets.size();
    std::optional<WalletModel> found;
    for (const WalletModel& w : wallets) {
        if (w.id() == walletId_) {
            found = w;
            break;
        }
    }
    // `list_` is null before the first build and after `clearBody`, so a wallet that comes back to
    // the list is built anew. A changed address also fails the test, since the history
    // subscription is bound to the address it was made with.
    if (found && list_ && wallet_ && found->address() == wallet_->address()) {
        // Same wallet, perhaps renamed: the body stays as it is (and where it was scrolled).
        wallet_ = found;
        setTitle(QString::fromStdString(found->name()));
        return;
    }
    // Also stores "none": `renameWallet` and `deleteWallet` then return at their first line.
    wallet_ = found;
    if (found) {
        build(*found);
        return;
    }
    // Further list changes that still lack the wallet leave the message as it stands.
    if (showingMissing_) return;
    // Without the wallet the screen shows one line and nothing else.
    showingMissing_ = true;
    // Dropped before the widgets go, since these callbacks draw into the layouts that `clearBody`
    // empties. `contactsSub_` may stay: its callback does nothing while `historyLayout_` is null.
    balanceSub_.reset();
    historySub_.reset();
    pendingSub_.reset();
    clearBody();
    setTitle(tr("Wallet"));
    menuButton_->hide();
    auto* missing = new QLabel(tr("Wallet not found"), this);
    missing->setObjectName("walletNotFound");
    missing->setAlignment(Qt::AlignCenter);
    setTextStyle(missing, TextStyle::BodyLarge);
    bodyLayout()->addWidget(missing, 1);
}

// Null is how the other methods know there is nothing to draw on: `showBalance` tests
// `balanceLayout_`, `showHistory` tests `historyLayout_`, `openEntry` tests `historyList_` and
// `onWallets` tests `list_`. Emptying the layout without resetting them would leave those tests
// passing on dead widgets.
void WalletDetailScreen::clearBody() {
    clearLayout(bodyLayout());
    list_ = nullptr;
    historyList_ = nullptr;
    balanceLayout_ = nullptr;
    historyLayout_ = nullptr;
    balanceArea_ = nullptr;
}

// Can run more than once in the life of the screen, so it starts from an empty body, and the
// subscriptions it assigns replace the earlier ones. Widgets come before subscriptions, so that a
// callback finds its layouts in place.
void WalletDetailScreen::build(const WalletModel& wallet) {
    setTitle(QString::fromStdString(wallet.name()));
    menuButton_->show();
    showingMissing_ = false;
    clearBody();

    list_ = new RefreshableList(this);
    list_->setMaxContentWidth(RefreshableList::kWideContentWidth);
    list_->setRefreshHandler([this] { return refresh(); });
    bodyLayout()->addWidget(list_);
    QVBoxLayout* column = list_->contentLayout();

    column->addWidget(new AddressDisplay(QString::fromStdString(wallet.address()), true));
    // Read, not followed: the note reflects the check as it is when the body is built.
    if (env_.container->read(walletStoreCheckProvider)->state().withoutPhrase.count(wallet.id())) {
        auto* note = new QLabel(missingPhraseNote());
        note->setObjectName("missingPhraseNote");
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setAccessibleName(note->text());
        setTextStyle(note, TextStyle::BodyMedium, "error");
        column->addWidget(note);
    }

    balanceArea_ = new QWidget;
    balanceArea_->setObjectName("balanceArea");
    balanceArea_->setCursor(Qt::PointingHandCursor);
    // A plain QWidget has no click signal, so `eventFilter` catches the release. The filter sits
    // on the area and not on the card because `showBalance` replaces the card at each redraw,
    // while the area lasts as long as the body.
    balanceArea_->installEventFilter(this);
    balanceLayout_ = new QVBoxLayout(balanceArea_);
    balanceLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(balanceArea_);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    struct Nav {
        const char* name;
        QString text;
        Icon icon;
        const RouteDef<NoArgs>& route;
    };
    for (const Nav& nav : {Nav{"sendButton", tr("Send"), Icon::ArrowUp, routes::send},
                           Nav{"receiveButton", tr("Receive"), Icon::ArrowDown, routes::receive}}) {
        auto* button = new QPushButton(makeIcon(nav.icon, &ColorScheme::onPrimary), nav.text);
        button->setObjectName(nav.name);
        button->setProperty("buttonSize", "large");
        button->setFixedHeight(56);
        button->setCursor(Qt::PointingHandCursor);
        // `nav` belongs to a temporary list that is gone after the loop. The address taken here is
        // that of the route constant itself, not of the `nav` entry, so it is still good when the
        // button is clicked.
        const RouteDef<NoArgs>* route = &nav.route;
        connect(button, &QPushButton::clicked, this, [this, route] { env_.router->push(*route); });
        row->addWidget(button, 1);
    }
    column->addLayout(row);

    auto* host = new QPushButton(tr("For Host"));
    host->setObjectName("forHostButton");
    host->setProperty("variant", "outlined");
    host->setFixedHeight(48);
    host->setCursor(Qt::PointingHandCursor);
    connect(host, &QPushButton::clicked, this, [this] { env_.router->push(routes::host); });
    column->addWidget(host);

    auto* heading = new QLabel(tr("Transaction History"));
    heading->setObjectName("historyHeading");
    setTextStyle(heading, TextStyle::TitleMedium);
    column->addWidget(heading);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(8);
    historyKind_ = new QComboBox;
    historyKind_->setObjectName("historyKindFilter");
    historyKind_->setAccessibleName(tr("Show transactions of kind"));
    const std::pair<QString, TxKindFilter> kinds[] = {{tr("All"), TxKindFilter::all},
                                                      {tr("Sent"), TxKindFilter::sent},
                                                      {tr("Received"), TxKindFilter::received},
                                                      {tr("Votes"), TxKindFilter::vote},
                                                      {tr("Collateral"), TxKindFilter::collateral},
                                                      {tr("Grants"), TxKindFilter::grant},
                                                      {tr("Unjail"), TxKindFilter::unjail}};
    // The kind travels as the entry's data, and `applyFilter` casts it back from there. Entries
    // can thus be reordered or translated without touching the filter; a position in the list
    // means nothing.
    for (const auto& [label, kind] : kinds) historyKind_->addItem(label, static_cast<int>(kind));
    tools->addWidget(historyKind_);
    historySearch_ = new QLineEdit;
    historySearch_->setObjectName("historySearch");
    historySearch_->setAccessibleName(tr("Search history"));
    historySearch_->setPlaceholderText(tr("Search address, name, hash or memo"));
    historySearch_->setClearButtonEnabled(true);
    tools->addWidget(historySearch_, 1);
    auto* exportButton = new QPushButton(tr("Export CSV"));
    exportButton->setObjectName("exportHistoryButton");
    exportButton->setProperty("variant", "outlined");
    exportButton->setCursor(Qt::PointingHandCursor);
    connect(exportButton, &QPushButton::clicked, this,
            [this] { startDetached(this, exportHistory(), "history export"); });
    tools->addWidget(exportButton);
    column->addLayout(tools);
    // Reads both controls whichever of them changed, so one handler serves both signals and
    // ignores their arguments.
    const auto applyFilter = [this] {
        setHistoryFilter(static_cast<TxKindFilter>(historyKind_->currentData().toInt()),
                         historySearch_->text());
    };
    // Connected only now because adding the first entry to an empty combo box moves its index from
    // -1 to 0 and emits this signal. Connected before the entries were added, the handler would
    // have run while `historySearch_` was not yet made.
    connect(historyKind_, &QComboBox::currentIndexChanged, this, applyFilter);
    connect(historySearch_, &QLineEdit::textChanged, this, applyFilter);

    historyArea_ = new QWidget;
    historyArea_->setObjectName("historyArea");
    historyLayout_ = new QVBoxLayout(historyArea_);
    historyLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(historyArea_);
    historyList_ = nullptr;

    historyNote_ = new QLabel;
    historyNote_->setObjectName("historyNote");
    historyNote_->setTextFormat(Qt::PlainText);
    historyNote_->setWordWrap(true);
    setTextStyle(historyNote_, TextStyle::BodySmall, "error");
    historyNote_->hide();
    column->addWidget(historyNote_);
    loadMore_ = new QPushButton(tr("Load more"));
    loadMore_->setObjectName("loadMoreButton");
    loadMore_->setProperty("variant", "tonal");
    loadMore_->setCursor(Qt::PointingHandCursor);
    loadMore_->hide();
    connect(loadMore_, &QPushButton::clicked, this,
            [this] { startDetached(this, loadMoreHistory(), "history page"); });
    column->addWidget(loadMore_);

    // The value is kept in `balance_` so that a click on the card or a change in the pending
    // transactions can redraw it without asking the provider.
    balanceSub_ =
        env_.container->listen(balanceProvider, [this](const AsyncValue<BalanceModel>& value) {
            balance_ = value;
            showBalance();
        });
    // Set before the listeners below, which use it to pick out this wallet's items and to tell its
    // side of a transaction.
    historyAddress_ = wallet.address();
    historySub_ = env_.container->listen(txHistoryProvider(historyAddress_),
                                         [this](const AsyncValue<TxHistory>& value) {
                                             history_ = value;
                                             showHistory();
                                         });
    // The tracker reports changes for other wallets too, so the redraw is skipped when this
    // address has the same hashes in the same order and the same outgoing sum. With A pending
    // here, a new B that concerns another address still gives {A} and returns early. If B is ours,
    // {A, B} differs from {A} and both parts are redrawn.
    pendingSub_ =
        env_.container->listen(pendingTxTrackerProvider, [this](const PendingTxsState& tracked) {
            const Amount outgoing = pendingOutgoing(tracked, historyAddress_);
            std::vector<TxHistoryItem> pending = pendingHistoryItems(tracked, historyAddress_);
            const auto hashes = [](const std::vector<TxHistoryItem>& items) {
                std::vector<std::string> out;
                for (const auto& item : items) out.push_back(item.txhash);
                return out;
            };
            if (hashes(pending) == hashes(pending_) && outgoing == pendingOutgoing_) return;
            pending_ = std::move(pending);
            pendingOutgoing_ = outgoing;
            showBalance();
            showHistory();
        });
    // Takes over what is pending right now instead of waiting for the tracker's next change. It
    // also replaces values left from a previous build, which may have been for another address.
    const PendingTxsState& tracked = env_.container->read(pendingTxTrackerProvider)->state();
    pending_ = pendingHistoryItems(tracked, historyAddress_);
    pendingOutgoing_ = pendingOutgoing(tracked, historyAddress_);
    // The first drawing, made whether or not a listener has delivered yet.
    showBalance();
    showHistory();
}

// Redraws from `balance_`, `pendingOutgoing_` and `showLrm_`. The layout is emptied first, so
// repeated calls do not stack cards.
void WalletDetailScreen::showBalance() {
    if (!balanceLayout_) return;
    clearLayout(balanceLayout_);
    // The callbacks are for value, loading and error, in that order. Loading draws a card with
    // zero amounts as a placeholder, in LRM whatever `showLrm_` says, so the page already has its
    // shape.
    balance_.when(
        [&](const BalanceModel& b) {
            balanceLayout_->addWidget(new BalanceCard(b.spendable, b.vesting, showLrm_));
            // Beside the chain's figure, not taken from it: until a block includes them they
            // may still not leave, and the balance shows what the chain holds.
            if (pendingOutgoing_ > 0) {
                // The sum is kept positive, so the minus sign is added here: an amount formatted
                // as 2.5 reads "-2.5 LRM on its way". At zero the line is left out.
                auto* pending =
                    new QLabel(tr("%1 LRM on its way, waiting for the network to confirm")
                                   .arg(QString::fromStdString("-" + formatLrm(pendingOutgoing_))));
                pending->setObjectName("pendingOutgoing");
                pending->setTextFormat(Qt::PlainText);
                pending->setWordWrap(true);
                setTextStyle(pending, TextStyle::BodySmall, "muted");
                balanceLayout_->addWidget(pending);
            }
        },
        [&] { balanceLayout_->addWidget(new BalanceCard(0, 0, true)); },
        [&](const std::string& text) {
            auto* card = new QFrame;
            card->setObjectName("balanceError");
            card->setProperty("card", "error");
            auto* line = new QHBoxLayout(card);
            line->setContentsMargins(16, 16, 16, 16);
            line->setSpacing(12);
            auto* icon = new QLabel(card);
            icon->setPixmap(iconPixmap(Icon::Error, 24, Theme::scheme().error));
            line->addWidget(icon, 0, Qt::AlignTop);
            auto* label = new QLabel(
                tr("Failed to load balance: %1").arg(QString::fromStdString(text)), card);
            label->setObjectName("balanceErrorText");
            // A label guesses between plain and rich text by default; error text that happens to
            // contain markup must appear as written.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            line->addWidget(label, 1);
            balanceLayout_->addWidget(card);
        });
}

// Works on the transactions already loaded and fetches nothing, so it can run at each keystroke.
// Older entries become searchable once "Load more" has brought them in.
void WalletDetailScreen::setHistoryFilter(TxKindFilter kind, const QString& text) {
    historyFilter_.kind = kind;
    historyFilter_.text = text.toStdString();
    showHistory();
}

// Returns nothing to draw: the new page, the "Loading..." state and a page error come back through
// the history listener. An empty address means `build` has not run yet.
QCoro::Task<> WalletDetailScreen::loadMoreHistory() {
    if (historyAddress_.empty()) co_return;
    auto history = env_.container->read(txHistoryProvider(historyAddress_));
    co_await history->loadMore();
}

QCoro::Task<> WalletDetailScreen::exportHistory() {
    QPointer<WalletDetailScreen> self(this);
    // For the address "abc" this proposes lirma-history-abc.csv in the home directory.
    const QString suggested = QDir::home().filePath(
        QStringLiteral("lirma-history-%1.csv").arg(QString::fromStdString(historyAddress_)));
    // The file dialog runs its own event loop, in which this screen can be destroyed, hence the
    // test of `self` right after it. An empty path means the user cancelled.
    const QString path = QFileDialog::getSaveFileName(this, tr("Export History"), suggested,
                                                      tr("CSV files (*.csv)"));
    if (!self || path.isEmpty()) co_return;
    co_await exportHistoryTo(path);
}

// The path is taken by value because a coroutine can outlive its caller's variables; a reference
// could dangle after the first wait.
QCoro::Task<> WalletDetailScreen::exportHistoryTo(QString path) {
    QPointer<WalletDetailScreen> self(this);
    if (historyAddress_.empty()) co_return;
    auto history = env_.container->read(txHistoryProvider(historyAddress_));
    std::string failure;
    std::size_t written = 0;
    try {
        // The kind and search text chosen on screen are not passed along, so they do not narrow
        // the export from here.
        written = co_await history->exportCsv(path.toStdString());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self) co_return;
    if (!failure.empty()) {
        // The label is shared with page errors, so this message lasts until the next
        // `showHistory`, which hides it or writes its own text.
        historyNote_->setText(QString::fromStdString(failure));
        historyNote_->show();
        co_return;
    }
    showNotice(this, tr("Exported %n transactions", nullptr, static_cast<int>(written)));
}

// Builds the menu without showing it; the caller places it. Gives null when there is no list or no
// such row, so callers must test the result. The screen is the parent, so a menu that is never
// shown goes with the screen.
QMenu* WalletDetailScreen::entryMenu(int row) {
    if (!historyList_ || row < 0 || row >= historyList_->historyModel()->rowCount()) return nullptr;
    // A copy: the list may be refreshed while the menu is open.
    const TxHistoryItem item = historyList_->historyModel()->entry(row);
    auto* menu = new QMenu(this);
    menu->setObjectName("historyEntryMenu");
    // Qt defers this deletion to the event loop, so the chosen action still fires although the
    // menu closes first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("Copy Hash"));
    copy->setObjectName("copyHashAction");
    copy->setEnabled(!item.txhash.empty());
    // The hash is copied into the handler because `item` ends with this method, while the menu
    // stays open after it.
    connect(copy, &QAction::triggered, this, [this, hash = item.txhash] {
        QApplication::clipboard()->setText(QString::fromStdString(hash));
        showNotice(this, tr("Hash copied"));
    });
    QAction* details = menu->addAction(tr("Details"));
    details->setObjectName("detailsAction");
    connect(details, &QAction::triggered, this,
            [this, item] { openTxDetailSheet(this, item, historyAddress_, &env_); });
    // Only with an explorer configured, and only for a hash that can go into its address.
    if (!env_.explorerTxUrl(item.txhash).isEmpty()) {
        QAction* explorer = menu->addAction(tr("Open in Block Explorer"));
        explorer->setObjectName("openExplorerAction");
        connect(explorer, &QAction::triggered, this,
                [this, hash = item.txhash] { env_.openExplorerTx(hash); });
    }
    return menu;
}

void WalletDetailScreen::showEntryMenu(const QPoint& position) {
    if (!historyList_) return;
    // For a scrolling view the position arrives in viewport coordinates, which is what `indexAt`
    // expects and why the viewport maps it to the screen below. A click under the last row gives
    // an invalid index and no menu.
    const QModelIndex index = historyList_->indexAt(position);
    if (!index.isValid()) return;
    if (QMenu* menu = entryMenu(index.row())) {
        menu->popup(historyList_->viewport()->mapToGlobal(position));
    }
}

// Brings the paging button, the note and the list in line with `history_`, `pending_` and
// `historyFilter_`. `history` is null as long as there is no loaded value, and the tests below
// treat that as "no more pages, no page error".
void WalletDetailScreen::showHistory() {
    if (!historyLayout_) return;
    const TxHistory* history = history_.valueOrNull();
    if (loadMore_) {
        loadMore_->setVisible(history && history->hasMore);
        loadMore_->setEnabled(history && !history->loadingMore);
        loadMore_->setText(history && history->loadingMore ? tr("Loading...") : tr("Load more"));
    }
    if (historyNote_) {
        historyNote_->setVisible(history && history->pageError);
        if (history && history->pageError)
            historyNote_->setText(QString::fromStdString(*history->pageError));
    }
    // The wallet's pending transactions first; one that a search already shows in its block
    // appears once, from the block.
    std::vector<TxHistoryItem> merged;
    // With A and B pending and B and C in the loaded history, the result is A, B, C, where B is
    // the entry from the block. Duplicates are recognised by hash alone.
    for (const TxHistoryItem& item : pending_) {
        const bool inBlock = history && std::any_of(history->items.begin(), history->items.end(),
                                                    [&](const TxHistoryItem& shown) {
                                                        return shown.txhash == item.txhash;
                                                    });
        if (!inBlock) merged.push_back(item);
    }
    if (history) merged.insert(merged.end(), history->items.begin(), history->items.end());
    // Filtered after merging, so that the kind and the search text apply to pending entries as
    // well.
    const std::vector<TxHistoryItem> filtered = historyFilter_.apply(merged, historyAddress_);
    // Pending transactions are enough for a list, even while the history is still loading or has
    // failed to load. The placeholders below appear when no row is left to show.
    const std::vector<TxHistoryItem>* items = history || !pending_.empty() ? &filtered : nullptr;
    if (items && !items->empty()) {
        // The list is made once and then refilled, so its connections are made once too. Clearing
        // the layout first takes away the placeholder shown until then.
        if (!historyList_) {
            clearLayout(historyLayout_);
            historyList_ = new TxHistoryList;
            connect(historyList_, &TxHistoryList::entryClicked, this,
                    &WalletDetailScreen::openEntry);
            historyList_->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(historyList_, &QWidget::customContextMenuRequested, this,
                    &WalletDetailScreen::showEntryMenu);
            historyLayout_->addWidget(historyList_);
        }
        historyList_->setEntries(*items, historyAddress_);
        if (env_.container) {
            // Set again after each refill, and it is this step that brings a renamed contact into
            // the rows when `contactsSub_` calls.
            historyList_->historyModel()->setContactNames(
                contactNamesOf(env_.container->read(addressBookProvider)->state()));
        }
        return;
    }
    // Clearing destroys the list along with any earlier placeholder, so the pointer must be reset
    // at once; the next call with rows then makes a new list.
    clearLayout(historyLayout_);
    historyList_ = nullptr;
    if (history_.isLoading()) {
        auto* spinner = new Spinner(32);
        spinner->setObjectName("historyLoading");
        historyLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (history_.hasError()) {
        auto* label = new QLabel(tr("Failed to load history"));
        label->setObjectName("historyError");
        label->setAlignment(Qt::AlignCenter);
        setTextStyle(label, TextStyle::BodyMedium, "error");
        historyLayout_->addWidget(label);
    } else {
        auto* empty = new QWidget;
        empty->setObjectName("historyEmpty");
        auto* box = new QVBoxLayout(empty);
        box->setContentsMargins(0, 24, 0, 24);
        auto* icon = new QLabel(empty);
        icon->setPixmap(iconPixmap(Icon::Receipt, 48, Theme::scheme().onSurfaceVariant));
        box->addWidget(icon, 0, Qt::AlignHCenter);
        // Tells an empty history from one whose entries are all filtered out: 20 loaded entries
        // and no vote among them give "No transactions match" under Votes. This flag hides the
        // vector of the same name above.
        const bool filtered = history && !history->items.empty();
        auto* label =
            new QLabel(filtered ? tr("No transactions match") : tr("No transactions yet"), empty);
        label->setObjectName("historyEmptyText");
        setTextStyle(label, TextStyle::BodyMedium, "muted");
        box->addWidget(label, 0, Qt::AlignHCenter);
        historyLayout_->addWidget(empty);
    }
}

void WalletDetailScreen::openEntry(int row) {
    if (!historyList_ || row < 0 || row >= historyList_->historyModel()->rowCount()) return;
    // The row counts what is on screen, so the entry comes from the list's model. With one pending
    // transaction on top, row 1 is the first entry of the history, and indexing the history
    // directly would open the wrong one.
    openTxDetailSheet(this, historyList_->historyModel()->entry(row), historyAddress_, &env_);
}

// A click on the balance switches the unit. The choice lives in `showLrm_`, so it survives the
// redraws that replace the card. Returning true ends the handling of this release; other events go
// to the base class.
bool WalletDetailScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == balanceArea_ && event->type() == QEvent::MouseButtonRelease) {
        showLrm_ = !showLrm_;
        showBalance();
        return true;
    }
    return PageScaffold::eventFilter(watched, event);
}

// Finishes when the balance is in. The history is only invalidated, not awaited, and its rows
// arrive later through the listener.
QCoro::Task<> WalletDetailScreen::refresh() {
    QPointer<WalletDetailScreen> self(this);
    ProviderContainer* container = env_.container;
    auto balance = container->read(balanceProvider);
    co_await balance->refresh();
    // The screen may have gone during the wait, so `self` is tested before the member is read.
    if (!self || historyAddress_.empty()) co_return;
    // A new holder fetches the whole history again; the listener moves over to it.
    container->invalidate(txHistoryProvider(historyAddress_));
}

// Asks the user to authenticate before the words are requested, and shows them in a dialog
// numbered from 1. The id and the flow are fetched before the first wait, so the later steps do
// not need the screen for them.
QCoro::Task<> WalletDetailScreen::showSeedPhrase() {
    QPointer<WalletDetailScreen> self(this);
    const std::string id = walletId_;
    auto manage = env_.container->read(manageWalletFlowProvider);
    const bool ok = co_await authenticateUser(&env_, QPointer<PageScaffold>(this));
    // Existing is not enough: a screen that is no longer mounted must not open a dialog with the
    // words over whatever is shown by then. The wait for the words needs the same test again.
    if (!ok || !self || !isMounted()) co_return;
    const std::vector<SecretText> words = co_await manage->seedWords(id);
    if (words.empty() || !self || !isMounted()) co_return;

    auto* dialog = new AppDialog(this, tr("Seed Phrase"));
    auto* gridBox = new QWidget(dialog);
    gridBox->setObjectName("seedGrid");
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < int(words.size()); ++i) {
        // The length is passed explicitly, so the bytes need not end in a zero.
        QString word = QString::fromUtf8(words[std::size_t(i)].view().data(),
                                         static_cast<qsizetype>(words[std::size_t(i)].size()));
        auto* cell = new QLabel(QString::number(i + 1) + ". " + word, gridBox);
        // The label's text was built as a new string by the concatenation, so wiping `word` does
        // not blank the cell.
        secureWipe(word);
        cell->setObjectName("seedWord_" + QString::number(i + 1));
        cell->setTextFormat(Qt::PlainText);
        cell->setFont(Theme::font(TextStyle::BodySmall));
        // Fills three columns row by row: word 5 has i = 4 and lands in row 1, column 1, counted
        // from 0. Twelve words take four rows.
        grid->addWidget(cell, i / 3, i % 3);
    }
    // Only the dialog keeps the words, for as long as it is shown.
    dialog->contentLayout()->addWidget(gridBox);
    dialog->addButton("close", tr("Close"), AppDialog::Kind::Text);
    co_await dialog->run();
}

QCoro::Task<> WalletDetailScreen::renameWallet() {
    if (!wallet_) co_return;
    QPointer<WalletDetailScreen> self(this);
    const std::string id = walletId_;
    auto manage = env_.container->read(manageWalletFlowProvider);

    auto* dialog = new AppDialog(this, tr("Rename Wallet"));
    auto* label = new QLabel(tr("Name"), dialog);
    setTextStyle(label, TextStyle::LabelLarge, "muted");
    dialog->contentLayout()->addWidget(label);
    auto* field = new QLineEdit(QString::fromStdString(wallet_->name()), dialog);
    field->setObjectName("renameField");
    field->setAccessibleName(tr("Name"));
    label->setBuddy(field);
    dialog->contentLayout()->addWidget(field);
    auto* error = new QLabel(dialog);
    error->setObjectName("renameError");
    error->setWordWrap(true);
    error->setTextFormat(Qt::PlainText);
    setTextStyle(error, TextStyle::BodySmall, "error");
    error->hide();
    dialog->contentLayout()->addWidget(error);
    dialog->addButton("cancel", tr("Cancel"), AppDialog::Kind::Text);
    dialog->addButton("save", tr("Save"), AppDialog::Kind::Filled);
    // Lets a failed rename show its error with the typed name still there. Save then only emits
    // `buttonPressed`, and `saveName` closes the dialog on success.
    dialog->keepOpenOn("save");
    // The widgets are held by QPointer because the dialog can be closed while a rename is running;
    // `saveName` tests them after its wait. The flow and the id are copied, so they do not depend
    // on this coroutine's frame.
    auto save = [dialog = QPointer<AppDialog>(dialog), field = QPointer<QLineEdit>(field),
                 error = QPointer<QLabel>(error), manage, id] {
        startDetached(dialog, saveName(dialog, field, error, manage, id), "wallet rename");
    };
    connect(dialog, &AppDialog::buttonPressed, dialog, [save](const QString& button) {
        if (button == "save") save();
    });
    // The dialog's own Enter: it has no default button, so this is the only action of the key.
    connect(field, &QLineEdit::returnPressed, dialog, save);
    field->setFocus();
    // Asks for the focus a second time from the event loop, when the dialog is up, since opening a
    // window can move the focus. With the field as context the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    co_await dialog->run();
}

QCoro::Task<> WalletDetailScreen::deleteWallet() {
    if (!wallet_) co_return;
    QPointer<WalletDetailScreen> self(this);
    const std::string id = walletId_;
    // Where to land is decided by the list as it was when the user chose to delete.
    const bool othersRemain = walletCount_ > 1;
    // Fetched before the dialog, so the steps after the waits use these locals and not the
    // screen's members.
    auto manage = env_.container->read(manageWalletFlowProvider);
    Router* router = env_.router;

    const QString text =
        tr("Are you sure you want to delete \"%1\"?\n\nThis will remove the wallet "
           "and its seed phrase from this device. Make sure you have backed up "
           "your seed phrase!")
            .arg(QString::fromStdString(wallet_->name()));
    auto* dialog = new AppDialog(this, tr("Delete Wallet"), text);
    dialog->addButton("cancel", tr("Cancel"), AppDialog::Kind::Text);
    dialog->addButton("delete", tr("Delete"), AppDialog::Kind::DangerText);
    const QString choice = co_await dialog->run();
    // Anything but "delete" counts as a refusal, including a dialog closed without a button.
    if (choice != "delete" || !self || !self->isMounted()) co_return;
    std::string failure;
    try {
        co_await manage->remove(id);
    } catch (...) {
        // C++ does not allow `co_await` inside a catch block, so the text is carried out of it and
        // the dialog that reports it runs below.
        failure = errorText(std::current_exception());
    }
    // A screen the lock (or anything else) took away does not navigate any more.
    if (!self || !self->isMounted()) co_return;
    if (!failure.empty()) {
        auto* failed = new AppDialog(this, tr("Delete Failed"),
                                     tr("The wallet could not be deleted: %1\n\nIts seed phrase "
                                        "is still on this device.")
                                         .arg(QString::fromStdString(failure)));
        failed->setObjectName("deleteFailed");
        failed->addButton("ok", tr("OK"), AppDialog::Kind::Filled);
        co_await failed->run();
        // Stays on the wallet's screen, since the wallet is still there.
        co_return;
    }
    // With two wallets `othersRemain` is true and the user lands on the home screen. By now
    // `onWallets` may have lowered `walletCount_` to 1, so testing it here could send the user to
    // onboarding with a wallet left.
    router->go(othersRemain ? std::string(routes::home.pattern)
                            : std::string(routes::onboardingCreate.pattern));
}

}  // namespace lirma
