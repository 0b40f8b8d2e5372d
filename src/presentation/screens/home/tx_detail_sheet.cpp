/*
 * Turns one history entry into a sheet of labelled rows, with buttons to save the other party's
 * address and to open the block explorer. openTxDetailSheet takes the title from the entry and
 * hands copies of the entry and the wallet address to TxDetailContent, which describes the entry
 * again with the address book's names. A change of the book runs refresh(), which swaps in new
 * rows above the buttons and decides anew whether saving is offered. Without an env or its
 * container there is no book, and the save button stays hidden.
 */
#include "presentation/screens/home/tx_detail_sheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "core/display_text.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/screens/shared/save_contact_dialog.h"
#include "presentation/theme.h"
#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/copy_button.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/flows/address_rules.h"
#include "state/provider_container.h"
#include "state/providers/address_book_provider.h"

namespace lirma {

namespace {

// Titles and values come from the node, names from the user: shown as plain text, without
// format characters that could reorder what is around them (addresses and amounts above all).
QString plain(const QString& text) {
    return QString::fromStdString(displayText(text.toStdString(), 4096));
}

// Builds the row without a parent; the layout it is added to gives it one. Whether there is a
// contact name decides between the bare value and the two-line form.
QWidget* detailRow(const TxDetailRow& r) {
    const QString value = plain(r.value);
    auto* row = new QWidget;
    row->setObjectName("detailRow_" + r.key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* label = new QLabel(r.label, row);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(88);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextStyle(label, TextStyle::BodyMedium, "muted");
    line->addWidget(label);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* text = new WrapAnywhereLabel(value, row);
    text->setObjectName("detailValue_" + r.key);
    text->setFont(Theme::monospaceFont());
    if (r.contactName.isEmpty()) {
        column->addWidget(text);
    } else {
        // The saved name in place of the address, the address itself right under it.
        const QString name = plain(r.contactName);
        auto* nameLabel = new QLabel(name, row);
        nameLabel->setObjectName("detailName_" + r.key);
        nameLabel->setTextFormat(Qt::PlainText);
        nameLabel->setWordWrap(true);
        nameLabel->setFocusPolicy(Qt::TabFocus);
        nameLabel->setAccessibleName(
            QCoreApplication::translate("TxDetailSheet", "%1: %2, address %3")
                .arg(r.label, name, value));
        setTextStyle(nameLabel, TextStyle::BodyLarge);
        column->addWidget(nameLabel);
        // The font is set again after the style, so that monospace has the last word whatever font
        // the style brings.
        setTextStyle(text, TextStyle::BodySmall, "muted");
        text->setFont(Theme::monospaceFont());
        column->addWidget(text);
    }
    line->addLayout(column, 1);
    // Both kinds of button get the cleaned value, so what is copied is what the row shows.
    if (r.key == QLatin1String("Hash")) {
        line->addWidget(new CopyButton(value, row), 0, Qt::AlignTop);
    } else if (!r.contactName.isEmpty()) {
        auto* copy = new CopyButton(value, row);
        copy->setObjectName("copyAddressButton");
        copy->setAccessibleName(QCoreApplication::translate("TxDetailSheet", "Copy address of %1")
                                    .arg(plain(r.contactName)));
        copy->setToolTip(QCoreApplication::translate("TxDetailSheet", "Copy address"));
        line->addWidget(copy, 0, Qt::AlignTop);
    }
    return row;
}

// The rows of one entry and what can be done with it; rebuilt whenever the address book
// changes, so a contact saved, renamed or deleted while the sheet is open shows at once.
class TxDetailContent : public QWidget {
public:
    TxDetailContent(TxHistoryItem item, std::string walletAddress, ScreenEnv* env)
        : item_(std::move(item)), wallet_(std::move(walletAddress)), env_(env) {
        setObjectName("txDetailContent");
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(12);
        if (env_ && env_->container) {
            book_ = env_->container->read(addressBookProvider);
            bookSub_ = book_->listen([this](const std::vector<Contact>&) { refresh(); });
        }
        auto* actions = new QHBoxLayout;
        actions->setContentsMargins(0, 8, 0, 0);
        actions->setSpacing(8);
        save_ = new QPushButton(
            QCoreApplication::translate("TxDetailSheet", "Save to Address Book"), this);
        save_->setObjectName("saveContactButton");
        save_->setProperty("variant", "outlined");
        save_->setCursor(Qt::PointingHandCursor);
        save_->hide();
        connect(save_, &QPushButton::clicked, this,
                [this] { startDetached(this, saveCounterparty(), "contact save"); });
        actions->addWidget(save_);
        if (env_ && !env_->explorerTxUrl(item_.txhash).isEmpty()) {
            explorer_ = new QPushButton(
                QCoreApplication::translate("TxDetailSheet", "Open in Block Explorer"), this);
            explorer_->setObjectName("openExplorerButton");
            explorer_->setProperty("variant", "outlined");
            explorer_->setCursor(Qt::PointingHandCursor);
            connect(explorer_, &QPushButton::clicked, this,
                    [this] { env_->openExplorerTx(item_.txhash); });
            actions->addWidget(explorer_);
        }
        actions->addStretch(1);
        // Runs before the buttons' layout is added, so the first rows land above it, and after
        // both buttons are made, since refresh() sets their tab order and the visibility of save_.
        refresh();
        layout_->addLayout(actions);
    }

private:
    void refresh() {
        const TxDetail detail = TxDetail::describe(
            item_, wallet_, book_ ? contactNamesOf(book_->state()) : ContactNames{});
        auto* rows = new QWidget(this);
        rows->setObjectName("detailRows");
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        for (const TxDetailRow& r : detail.rows) column->addWidget(detailRow(r));
        // replaceWidget() puts the new rows in the place of the old and hands back the old layout
        // item, which the caller must delete; that does not free the old widget itself.
        if (rows_) {
            // Out of the tree at once, so nothing finds the old rows; deleted once idle.
            delete layout_->replaceWidget(rows_, rows);
            rows_->setParent(nullptr);
            rows_->deleteLater();
        } else {
            layout_->addWidget(rows);
        }
        rows_ = rows;
        // New rows join the end of the tab chain; Tab still reaches them before the buttons.
        QWidget* previous = nullptr;
        // Links the focusable widgets pairwise: for A and B this sets A to B, then B to save_,
        // then save_ to explorer_. A hidden save_ can stay in the chain, as Qt passes over hidden
        // widgets on Tab.
        for (QWidget* w : rows->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus)) continue;
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
        if (previous) setTabOrder(previous, save_);
        if (explorer_) setTabOrder(save_, explorer_);
        // Only an address the book would take, and not the wallet's own.
        const std::string& other = detail.counterparty;
        // book_ is tested first, as nameOf() would go through a null pointer without it. An
        // address with a name has nothing left to save, so the button goes once the contact is
        // stored.
        save_->setVisible(book_ && !book_->nameOf(other) &&
                          checkRecipient(other, wallet_) == RecipientProblem::None);
    }

    QCoro::Task<> saveCounterparty() {
        // Held as a local of the coroutine, so it lasts through the wait for the dialog even if
        // refresh() runs meanwhile.
        const std::string other = TxDetail::describe(item_, wallet_).counterparty;
        // The sheet shows the saved name by itself: it listens to the book.
        co_await SaveContactDialog::ask(this, book_, other);
    }

    TxHistoryItem item_;
    std::string wallet_;
    // Not owned and may be null; a click on the explorer button uses it, so it must outlive this
    // widget.
    ScreenEnv* env_;
    // Declared before bookSub_, so the subscription is destroyed first, while the notifier is
    // still held.
    std::shared_ptr<AddressBookNotifier> book_;
    Subscription bookSub_;
    QVBoxLayout* layout_;
    QWidget* rows_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* explorer_ = nullptr;
};

}  // namespace

// The title is described without contact names and set once, so a later change of the book does
// not touch it. The stretch keeps the content at the top when the sheet is taller than its rows.
BottomSheet* openTxDetailSheet(QWidget* anchor, const TxHistoryItem& item,
                               const std::string& walletAddress, ScreenEnv* env) {
    const TxDetail detail = TxDetail::describe(item, walletAddress);
    BottomSheet* sheet = BottomSheet::open(anchor, plain(detail.title));
    sheet->contentLayout()->addWidget(new TxDetailContent(item, walletAddress, env));
    sheet->contentLayout()->addStretch();
    return sheet;
}

}  // namespace lirma
