/*
 * Collects and checks the input of a transfer, then passes it on to the confirmation route without
 * sending anything itself. Three static checks turn the raw texts into error messages, where an
 * empty message means the field is accepted; submit() runs them all, shows the results and goes on
 * only if each is empty. balance_ holds the latest value from balanceProvider and serves both the
 * maximum amount and the balance check. Pasting and choosing a contact just fill the recipient
 * field, so their addresses meet the same check on submit as typed ones.
 */
#include "presentation/screens/send/send_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/transaction/tx_memo.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"
#include "presentation/widgets/amount_input.h"
#include "presentation/widgets/icons.h"
#include "state/flows/address_rules.h"
#include "state/providers/address_book_provider.h"
#include "state/providers/balance_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

// Created without a parent; the layout it is added to gives it one, and with that an owner.
QLabel* fieldLabel(const QString& text) {
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::LabelLarge, "muted");
    return label;
}

// Starts hidden and empty, and showError() reveals it. The object name tells the error labels of
// the form apart.
QLabel* errorLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::BodySmall, "error");
    label->hide();
    return label;
}

// Serves both to show an error and to clear it: an empty text hides the label and sets "invalid"
// back to "false". Callers can therefore pass the result of a check straight in, without a branch
// for success.
void showError(QLabel* label, QLineEdit* field, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
    setStyleProperty(field, "invalid", text.isEmpty() ? "false" : "true");
}

}  // namespace

// Trims the text just as submit() does when it builds the arguments, so the address that was
// checked is the one that is passed on. Without an ownAddress there is nothing to compare with for
// the "yourself" case.
QString SendScreen::checkAddress(const QString& text,
                                 const std::optional<std::string>& ownAddress) {
    const std::string address = text.trimmed().toStdString();
    switch (checkRecipient(address, ownAddress)) {
        case RecipientProblem::Empty:
            return tr("Enter recipient address");
        case RecipientProblem::Invalid:
            return tr("Invalid Lirma address");
        case RecipientProblem::Own:
            return tr("Cannot send to yourself");
        case RecipientProblem::None:
            break;
    }
    return {};
}

// The text is not trimmed, because submit() passes the memo on untrimmed as well; spaces at either
// end are part of what is checked.
QString SendScreen::checkMemo(const QString& text) {
    const std::optional<std::string> problem = TxMemo::problem(text.toStdString());
    return problem ? QString::fromStdString(*problem) : QString();
}

// The text is read first, and its own error wins over the balance. An amount equal to the
// spendable balance passes: with 500 spendable, 500 is accepted and 501 refused.
QString SendScreen::checkAmount(const QString& text, AmountUnit unit,
                                const AsyncValue<BalanceModel>& balance) {
    const AmountCheck check = checkAmountText(text, unit);
    if (!check.amount) return check.error;
    const std::optional<Amount>& amount = check.amount;
    // Only a loaded balance can refuse; while it loads the node has the last word.
    if (const BalanceModel* b = balance.valueOrNull(); b && *amount > b->spendable)
        return tr("Insufficient balance");
    return {};
}

SendScreen::SendScreen(ScreenEnv& env) : env_(env) {
    setObjectName("SendScreen");
    setTitle(tr("Send"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::home.pattern)); });

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(8);

    column->addWidget(fieldLabel(tr("Recipient Address")));
    auto* recipientRow = new QHBoxLayout;
    recipient_ = new QLineEdit;
    recipient_->setObjectName("recipientField");
    recipient_->setAccessibleName(tr("Recipient Address"));
    recipient_->setPlaceholderText(tr("lirma1..."));
    recipient_->setFont(Theme::monospaceFont(15));
    recipientRow->addWidget(recipient_, 1);
    auto* pasteButton = new QToolButton;
    pasteButton->setObjectName("pasteButton");
    pasteButton->setToolTip(tr("Paste"));
    pasteButton->setAccessibleName(tr("Paste"));
    pasteButton->setIcon(makeIcon(Icon::Paste));
    pasteButton->setIconSize(QSize(22, 22));
    pasteButton->setCursor(Qt::PointingHandCursor);
    connect(pasteButton, &QToolButton::clicked, this, &SendScreen::paste);
    recipientRow->addWidget(pasteButton);
    // The saved recipients, listed when the menu opens so that it always shows the book as is.
    auto* contactsButton = new QToolButton;
    contactsButton->setObjectName("contactsButton");
    contactsButton->setToolTip(tr("Contacts"));
    contactsButton->setAccessibleName(tr("Choose a saved recipient"));
    contactsButton->setText(tr("Contacts"));
    contactsButton->setCursor(Qt::PointingHandCursor);
    contactsButton->setPopupMode(QToolButton::InstantPopup);
    auto* contactsMenu = new QMenu(contactsButton);
    contactsMenu->setObjectName("contactsMenu");
    contactsButton->setMenu(contactsMenu);
    // Clearing the menu deletes the actions it owns together with their connections, so reopening
    // it does not pile up old entries. The list is a copy of the book taken at this moment.
    connect(contactsMenu, &QMenu::aboutToShow, this, [this, contactsMenu] {
        contactsMenu->clear();
        const auto contacts = env_.container ? env_.container->read(addressBookProvider)->state()
                                             : std::vector<Contact>{};
        // A disabled entry keeps the menu from opening empty and cannot be chosen.
        if (contacts.empty()) contactsMenu->addAction(tr("No saved recipients"))->setEnabled(false);
        for (const Contact& contact : contacts) {
            const QString address = QString::fromStdString(contact.address);
            QAction* action = contactsMenu->addAction(QString::fromStdString(contact.name));
            action->setToolTip(address);
            // The address is captured by value because the action fires after this function has
            // returned and its local contacts are gone.
            connect(action, &QAction::triggered, this,
                    [this, address] { recipient_->setText(address); });
        }
    });
    recipientRow->addWidget(contactsButton);
    column->addLayout(recipientRow);
    recipientError_ = errorLabel("recipientError");
    column->addWidget(recipientError_);
    column->addSpacing(16);

    amount_ = new AmountInput;
    // Called when the maximum is wanted, so it reads balance_ as it is at that time. Until a
    // balance has loaded it returns nullopt, meaning no maximum is known.
    amount_->setMaxSource([this]() -> std::optional<Amount> {
        if (const BalanceModel* b = balance_.valueOrNull()) return b->spendable;
        return std::nullopt;
    });
    column->addWidget(amount_);
    column->addSpacing(16);

    column->addWidget(fieldLabel(tr("Memo (optional)")));
    memo_ = new QLineEdit;
    memo_->setObjectName("memoField");
    memo_->setAccessibleName(tr("Memo"));
    memo_->setAccessibleDescription(
        tr("Exchanges often require a memo to credit a deposit to your account"));
    memo_->setPlaceholderText(tr("Optional"));
    column->addWidget(memo_);
    auto* memoHint = new QLabel(
        tr("Sending to an exchange? Exchanges often require a memo: copy it from their deposit "
           "page. It is public on the chain."));
    memoHint->setObjectName("memoHint");
    memoHint->setWordWrap(true);
    setTextStyle(memoHint, TextStyle::BodySmall, "muted");
    column->addWidget(memoHint);
    memoError_ = errorLabel("memoError");
    column->addWidget(memoError_);
    // The limit shows while typing, so a pasted memo that is too long is seen at once.
    connect(memo_, &QLineEdit::textChanged, this,
            [this](const QString& text) { showError(memoError_, memo_, checkMemo(text)); });
    column->addStretch(1);

    auto* next = new QPushButton(tr("Continue"));
    next->setObjectName("continueButton");
    next->setProperty("buttonSize", "large");
    next->setCursor(Qt::PointingHandCursor);
    connect(next, &QPushButton::clicked, this, &SendScreen::submit);
    column->addSpacing(24);
    column->addWidget(next);
    // Gives the page's submit action the same path as the button, so both go through the same
    // checks.
    setSubmitAction([this] { submit(); });

    // Stores the value without redrawing or checking again; a new balance takes effect the next
    // time the maximum is asked for or the form is submitted. Before the first value balance_ is
    // in its loading state.
    balanceSub_ = env_.container->listen(
        balanceProvider, [this](const AsyncValue<BalanceModel>& value) { balance_ = value; });
}

AmountUnit SendScreen::unit() const { return amount_->unit(); }

void SendScreen::setUnit(AmountUnit unit) { amount_->setUnit(unit); }

// Empty clipboard text, as when it holds just an image, leaves the field untouched. Otherwise the
// text replaces the field without the whitespace around it: "lirma1abc" followed by a line break
// becomes "lirma1abc".
void SendScreen::paste() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    recipient_->setText(text.trimmed());
}

void SendScreen::fillMax() { amount_->fillMax(); }

// Runs all three checks before it returns, so the user sees every problem at once, and a field
// that has been corrected loses its old error in the same pass.
void SendScreen::submit() {
    // Stays empty when there is no active wallet, and checkAddress() then cannot refuse a transfer
    // to oneself.
    std::optional<std::string> own;
    if (const auto& active = env_.container->read(activeWalletProvider)->state())
        own = active->address();
    const QString addressError = checkAddress(recipient_->text(), own);
    const QString amountError = checkAmount(amount_->text(), amount_->unit(), balance_);
    const QString memoError = checkMemo(memo_->text());
    showError(recipientError_, recipient_, addressError);
    amount_->setErrorText(amountError);
    showError(memoError_, memo_, memoError);
    if (!addressError.isEmpty() || !amountError.isEmpty() || !memoError.isEmpty()) return;
    // checkAmount() returns only a message, so the amount is read again here. Using it below
    // without a test relies on the check above having accepted the same text. The unit is applied
    // at this point and is not passed along with the amount.
    const std::optional<Amount> amount = readAmountText(amount_->text().trimmed(), amount_->unit());
    // The memo is sent as typed: an exchange matches it exactly.
    env_.router->push(routes::sendConfirm,
                      ConfirmSendArgs{recipient_->text().trimmed().toStdString(), amount->str(),
                                      memo_->text().toStdString()});
}

}  // namespace lirma
