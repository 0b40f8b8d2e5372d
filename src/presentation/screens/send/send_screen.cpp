#include "presentation/screens/send/send_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/crypto/address_service.h"
#include "core/transaction/tx_memo.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"
#include "presentation/widgets/amount_input.h"
#include "presentation/widgets/icons.h"
#include "state/providers/balance_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

QLabel* fieldLabel(const QString& text) {
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::LabelLarge, "muted");
    return label;
}

QLabel* errorLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::BodySmall, "error");
    label->hide();
    return label;
}

void showError(QLabel* label, QLineEdit* field, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
    setStyleProperty(field, "invalid", text.isEmpty() ? "false" : "true");
}

}  // namespace

std::optional<Amount> SendScreen::readAmount(const QString& text, Unit unit) {
    return lirma::readAmount(text.toStdString(),
                             unit == Unit::lrm ? AmountUnit::Lrm : AmountUnit::Nlirma)
        .amount;
}

QString SendScreen::checkAddress(const QString& text,
                                 const std::optional<std::string>& ownAddress) {
    const std::string address = text.trimmed().toStdString();
    if (address.empty()) return tr("Enter recipient address");
    if (!AddressService::validate(address)) return tr("Invalid Lirma address");
    if (ownAddress && address == *ownAddress) return tr("Cannot send to yourself");
    return {};
}

QString SendScreen::checkMemo(const QString& text) {
    const std::optional<std::string> problem = TxMemo::problem(text.toStdString());
    return problem ? QString::fromStdString(*problem) : QString();
}

QString SendScreen::checkAmount(const QString& text, Unit unit,
                                const AsyncValue<BalanceModel>& balance) {
    const AmountCheck check =
        checkAmountText(text, unit == Unit::lrm ? AmountUnit::Lrm : AmountUnit::Nlirma);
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
    recipient_->setFont(Theme::monospaceFont());
    recipientRow->addWidget(recipient_, 1);
    auto* pasteButton = new QToolButton;
    pasteButton->setObjectName("pasteButton");
    pasteButton->setToolTip(tr("Paste"));
    pasteButton->setIcon(makeIcon(Icon::Paste));
    pasteButton->setIconSize(QSize(22, 22));
    pasteButton->setCursor(Qt::PointingHandCursor);
    connect(pasteButton, &QToolButton::clicked, this, &SendScreen::paste);
    recipientRow->addWidget(pasteButton);
    column->addLayout(recipientRow);
    recipientError_ = errorLabel("recipientError");
    column->addWidget(recipientError_);
    column->addSpacing(16);

    column->addWidget(fieldLabel(tr("Amount")));
    auto* amountRow = new QHBoxLayout;
    amount_ = new QLineEdit;
    amount_->setObjectName("amountField");
    amount_->setAccessibleName(tr("Amount"));
    amount_->setPlaceholderText("0.00");
    amountRow->addWidget(amount_, 1);
    unitLabel_ = new QLabel;
    unitLabel_->setObjectName("unitLabel");
    setTextStyle(unitLabel_, TextStyle::BodyLarge, "muted");
    amountRow->addWidget(unitLabel_);
    auto* maxButton = new QPushButton(tr("MAX"));
    maxButton->setObjectName("maxButton");
    maxButton->setProperty("variant", "tonal");
    maxButton->setCursor(Qt::PointingHandCursor);
    connect(maxButton, &QPushButton::clicked, this, &SendScreen::fillMax);
    amountRow->addWidget(maxButton);
    column->addLayout(amountRow);
    amountError_ = errorLabel("amountError");
    column->addWidget(amountError_);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chipLrm_ = new QPushButton(tr("LRM"));
    chipLrm_->setObjectName("chipLrm");
    chipNlirma_ = new QPushButton(tr("nlirma"));
    chipNlirma_->setObjectName("chipNlirma");
    for (QPushButton* chip : {chipLrm_, chipNlirma_}) {
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chips->addWidget(chip);
    }
    chips->addStretch();
    connect(chipLrm_, &QPushButton::clicked, this, [this] { setUnit(Unit::lrm); });
    connect(chipNlirma_, &QPushButton::clicked, this, [this] { setUnit(Unit::nlirma); });
    column->addSpacing(8);
    column->addLayout(chips);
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
    setSubmitAction([this] { submit(); });

    showUnit();
    balanceSub_ = env_.container->listen(
        balanceProvider, [this](const AsyncValue<BalanceModel>& value) { balance_ = value; });
}

void SendScreen::showUnit() {
    const bool lrm = unit_ == Unit::lrm;
    unitLabel_->setText(lrm ? tr("LRM") : tr("nlirma"));
    chipLrm_->setChecked(lrm);
    chipNlirma_->setChecked(!lrm);
    // The checked state restyles the chip; re-polish so the style sheet sees it.
    setStyleProperty(chipLrm_, "variant", "chip");
    setStyleProperty(chipNlirma_, "variant", "chip");
}

void SendScreen::setUnit(Unit unit) {
    if (unit == unit_) {
        showUnit();  // a click on the selected chip must not unselect it
        return;
    }
    const QString text = amount_->text().trimmed();
    if (!text.isEmpty()) {
        if (const std::optional<Amount> value = readAmount(text, unit_)) {
            amount_->setText(QString::fromStdString(unit == Unit::lrm ? formatLrm(*value)
                                                                      : formatNlirma(*value)));
        }
    }
    unit_ = unit;
    showUnit();
}

void SendScreen::paste() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    recipient_->setText(text.trimmed());
}

void SendScreen::fillMax() {
    const BalanceModel* b = balance_.valueOrNull();
    if (!b) return;
    amount_->setText(QString::fromStdString(unit_ == Unit::lrm ? formatLrm(b->spendable)
                                                               : formatNlirma(b->spendable)));
}

void SendScreen::submit() {
    std::optional<std::string> own;
    if (const auto& active = env_.container->read(activeWalletProvider)->state())
        own = active->address();
    const QString addressError = checkAddress(recipient_->text(), own);
    const QString amountError = checkAmount(amount_->text(), unit_, balance_);
    const QString memoError = checkMemo(memo_->text());
    showError(recipientError_, recipient_, addressError);
    showError(amountError_, amount_, amountError);
    showError(memoError_, memo_, memoError);
    if (!addressError.isEmpty() || !amountError.isEmpty() || !memoError.isEmpty()) return;
    const std::optional<Amount> amount = readAmount(amount_->text().trimmed(), unit_);
    // The memo is sent as typed: an exchange matches it exactly.
    env_.router->push(routes::sendConfirm,
                      ConfirmSendArgs{recipient_->text().trimmed().toStdString(), amount->str(),
                                      memo_->text().toStdString()});
}

}  // namespace lirma
