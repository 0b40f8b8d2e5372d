/*
 * Draws the result of one transfer and redraws it from scratch each time its state changes. The
 * constructor builds an empty, centred container and hands followTxOutcome a callback; each state
 * that arrives goes to render(), which empties column_ and builds new widgets from the fields of
 * txOutcomeFields(). The pointers hashBox_, saveContact_ and savedAs_ are valid only for the
 * current drawing and are null when their part is not shown. eventFilter() and saveRecipient()
 * depend on that, while showRecipient() needs its two widgets to exist. A separate subscription to
 * the address book swaps the save button for the saved name without a full redraw.
 */
#include "presentation/screens/send/send_result_screen.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "core/display_text.h"
#include "presentation/navigation/router.h"
#include "presentation/screens/shared/save_contact_dialog.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/flows/address_rules.h"
#include "state/provider_container.h"
#include "state/providers/address_book_provider.h"

namespace lirma {

// The constructor does not call render() itself: content_ stays empty until the follower delivers
// a state. content_ and column_ must therefore exist before followTxOutcome is called.
SendResultScreen::SendResultScreen(ScreenEnv& env, SendResultArgs args)
    : env_(env), args_(std::move(args)) {
    setObjectName("SendResultScreen");
    setTitleBarVisible(false);
    setBackMode(BackMode::Hidden);

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(16);
    // This stretch and the equal one after content_ share the spare height, which keeps the result
    // vertically centred when it is shorter than the page.
    column->addStretch(1);
    content_ = new QWidget;
    content_->setObjectName("resultContent");
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    column->addWidget(content_);
    column->addStretch(1);

    const TxActionState initial = txStateOf(args_);
    // QPointer becomes null when the screen is destroyed, so a state that arrives after that is
    // dropped instead of reaching a dead object.
    QPointer<SendResultScreen> self(this);
    follow_ = followTxOutcome(env_, initial, [self](const TxActionState& state) {
        if (self) self->render(state);
    });
}

// Can run several times for one transfer, for example first pending and then confirmed. Anything
// that must survive a redraw has to live in a member such as args_ or txhash_, not in a widget
// under column_.
void SendResultScreen::render(const TxActionState& state) {
    // The address book listener uses saveContact_ and savedAs_, so it is dropped before those
    // pointers are reset and their widgets cleared. In the opposite order a change in the book
    // could reach showRecipient() with nothing to show it in.
    contactsSub_ = Subscription();
    hashBox_ = nullptr;
    saveContact_ = nullptr;
    savedAs_ = nullptr;
    clearLayout(column_);
    const ColorScheme& c = Theme::scheme();
    const TxOutcomeFields outcome = txOutcomeFields(state);
    const bool success = outcome.success;
    const bool pending = outcome.pending;
    // Failure is what remains when the outcome is neither a success nor pending; there is no
    // separate flag for it here.
    const bool failed = !success && !pending;
    // Kept in a member because eventFilter() needs the hash long after this call has returned.
    txhash_ = outcome.txhash;

    auto* sign = new QLabel;
    sign->setObjectName(pending ? "pendingSign" : success ? "successSign" : "failureSign");
    sign->setPixmap(iconPixmap(pending   ? Icon::Hourglass
                               : success ? Icon::Success
                                         : Icon::Error,
                               96,
                               pending   ? c.onSurfaceVariant
                               : success ? c.success
                                         : c.error));
    column_->addWidget(sign, 0, Qt::AlignHCenter);

    auto* title = new QLabel(pending   ? tr("Sent — waiting for the network to confirm")
                             : success ? tr("Transaction Sent!")
                                       : tr("Transaction Failed"));
    title->setObjectName("resultTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    setTextStyle(title, TextStyle::HeadlineSmall);
    column_->addWidget(title);

    // A height of 0 means that no block is known, so a success without one shows just the title.
    if (success && outcome.height > 0) {
        auto* status = new QLabel(tr("Confirmed in block %1").arg(outcome.height));
        status->setObjectName("resultStatus");
        status->setAlignment(Qt::AlignCenter);
        setTextStyle(status, TextStyle::BodyMedium, "muted");
        column_->addWidget(status);
    }
    if (failed && !outcome.error.empty()) {
        auto* box = new QFrame;
        box->setObjectName("errorBox");
        box->setProperty("card", "error");
        auto* line = new QVBoxLayout(box);
        line->setContentsMargins(16, 12, 16, 12);
        const QString error = QString::fromStdString(outcome.error);
        // With height 120 and the error "out of gas" this reads "Failed in block 120: out of gas";
        // with height 0 the error stands alone. The error is filled in last, so a "%1" inside its
        // text is not taken for a placeholder.
        auto* text = new QLabel(outcome.height > 0
                                    ? tr("Failed in block %1: %2").arg(outcome.height).arg(error)
                                    : error,
                                box);
        text->setObjectName("errorText");
        // The error text comes from outside this screen; plain text keeps Qt from reading anything
        // in it as markup.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setTextColor(text, "onErrorContainer");
        line->addWidget(text);
        column_->addWidget(box);
    }
    // A transaction its block refused is on the chain all the same: its hash finds it there.
    const bool onChainOrOnItsWay = !failed || outcome.height > 0;
    // Pending and confirmed transfers show the hash at any height. A failure at height 0 does not,
    // one at height 120 does, and an empty hash leaves the whole block out.
    if (onChainOrOnItsWay && !txhash_.empty()) {
        auto* label = new QLabel(tr("Transaction Hash"));
        label->setAlignment(Qt::AlignCenter);
        setTextStyle(label, TextStyle::LabelLarge, "muted");
        column_->addWidget(label);
        auto* box = new QFrame;
        box->setObjectName("hashBox");
        box->setProperty("card", "true");
        box->setCursor(Qt::PointingHandCursor);
        // A QFrame takes no keyboard focus by default; without this the key branch of
        // eventFilter() could not be reached.
        box->setFocusPolicy(Qt::StrongFocus);
        box->setToolTip(tr("Copy"));
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(16, 12, 16, 12);
        auto* hash = new WrapAnywhereLabel(QString::fromStdString(txhash_), box);
        hash->setObjectName("hashText");
        hash->setFont(Theme::monospaceFont(9));
        line->addWidget(hash, 1);
        auto* copy = new QLabel(box);
        copy->setPixmap(iconPixmap(Icon::Copy, 18, c.onSurfaceVariant));
        line->addWidget(copy);
        // QFrame has no clicked signal, so the screen watches the events of the box and handles
        // them in eventFilter().
        box->installEventFilter(this);
        hashBox_ = box;
        column_->addWidget(box);
    }
    if (!failed && !args_.memo.empty()) {
        auto* label = new QLabel(tr("Memo"));
        label->setAlignment(Qt::AlignCenter);
        setTextStyle(label, TextStyle::LabelLarge, "muted");
        column_->addWidget(label);
        auto* memo = new WrapAnywhereLabel(QString::fromStdString(args_.memo));
        memo->setObjectName("memoText");
        memo->setAlignment(Qt::AlignCenter);
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column_->addWidget(memo);
    }

    // The address is checked without an own address to compare with, so just its form matters
    // here. This is also the place that proves env_.container is set: showRecipient() and
    // saveRecipient() use it without a test of their own, relying on saveContact_ being created
    // nowhere else.
    if (success && env_.container &&
        checkRecipient(args_.recipient, std::nullopt) == RecipientProblem::None) {
        saveContact_ = new QPushButton(tr("Save to Address Book"));
        saveContact_->setObjectName("saveContactButton");
        saveContact_->setProperty("variant", "outlined");
        saveContact_->setCursor(Qt::PointingHandCursor);
        connect(saveContact_, &QPushButton::clicked, this,
                [this] { startDetached(this, saveRecipient(), "contact save"); });
        column_->addWidget(saveContact_);
        savedAs_ = new QLabel;
        savedAs_->setObjectName("savedContactName");
        savedAs_->setTextFormat(Qt::PlainText);
        savedAs_->setAlignment(Qt::AlignCenter);
        savedAs_->setWordWrap(true);
        setTextStyle(savedAs_, TextStyle::BodyMedium, "muted");
        column_->addWidget(savedAs_);
        contactsSub_ =
            env_.container->read(addressBookProvider)->listen([this](const std::vector<Contact>&) {
                showRecipient();
            });
        // Sets the first visibility from the book as it stands; the listener above takes care of
        // later changes.
        showRecipient();
    }

    column_->addSpacing(16);
    auto* done = new QPushButton(tr("Done"));
    done->setObjectName("doneButton");
    done->setProperty("buttonSize", "large");
    done->setCursor(Qt::PointingHandCursor);
    connect(done, &QPushButton::clicked, this,
            [this] { env_.router->go(std::string(routes::home.pattern)); });
    column_->addWidget(done);
    // Sending again is offered only when this one certainly did not go: while it is pending it
    // may still arrive, and a second transfer would pay twice.
    if (failed) {
        // Sends nothing by itself: it just opens the send route, and no values of the failed
        // transfer are passed along.
        auto* retry = new QPushButton(tr("Retry"));
        retry->setObjectName("retryButton");
        retry->setProperty("variant", "outlined");
        retry->setProperty("buttonSize", "large");
        retry->setCursor(Qt::PointingHandCursor);
        connect(retry, &QPushButton::clicked, this,
                [this] { env_.router->go(std::string(routes::send.pattern)); });
        column_->addWidget(retry);
    }
    if (QAccessible::isActive()) {
        // The title is replaced without any move of the focus, so a screen reader is told of the
        // new outcome explicitly. The event can live on the stack because it is used only during
        // the call.
        QAccessibleEvent event(title, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

// Shows either the button or the name, never both. It must run only while saveContact_ and
// savedAs_ exist, which render() ensures by creating both before it subscribes.
void SendResultScreen::showRecipient() {
    const auto name = env_.container->read(addressBookProvider)->nameOf(args_.recipient);
    saveContact_->setVisible(!name);
    savedAs_->setVisible(name.has_value());
    if (name) {
        savedAs_->setText(tr("Saved as %1").arg(QString::fromStdString(displayText(*name))));
    }
}

// Does nothing when the current drawing offers no save button. The answer of the dialog is not
// used here: a saved contact shows up through the address book listener.
QCoro::Task<> SendResultScreen::saveRecipient() {
    if (!saveContact_) co_return;
    co_await SaveContactDialog::ask(this, env_.container->read(addressBookProvider),
                                    args_.recipient);
}

// Copies the hash on a mouse release or on Return or Space, and returns true so that the event
// goes no further. All other events, and those of other objects, pass to the base class. While
// hashBox_ is null nothing matches.
bool SendResultScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hashBox_) {
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool key = event->type() == QEvent::KeyPress &&
                         (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (click || key) {
            QApplication::clipboard()->setText(QString::fromStdString(txhash_));
            showNotice(this, tr("Hash copied"));
            return true;
        }
    }
    return PageScaffold::eventFilter(watched, event);
}

}  // namespace lirma
