/*
 * Builds the card for one wallet and keeps its balance line up to date. The constructor lays out
 * fixed texts and a spinner, then listens to the wallet's balance and to the pending transaction
 * tracker; showBalance and showPending turn each new state into labels, which are created when
 * first needed. Badge and chevron are not widgets: the layout reserves spacers for them and
 * paintEvent draws into those places.
 */
#include "presentation/screens/home/wallet_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <map>

#include "core/config/constants.h"
#include "presentation/theme.h"
#include "presentation/widgets/amount_display.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/spinner.h"
#include "state/provider_container.h"
#include "state/providers/balance_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

// The wallet icon on its rounded tile, painted once per scheme and shared by every card.
QPixmap walletBadge(const ColorScheme& c) {
    static std::map<std::pair<QRgb, QRgb>, QPixmap> cache;
    // Both colours the badge is drawn with form the key, so a change of theme gets its own picture
    // instead of an outdated one.
    const std::pair<QRgb, QRgb> key{c.primaryContainer.rgba(), c.onPrimaryContainer.rgba()};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const qreal dpr = qApp->devicePixelRatio();
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it is 80 x
    // 80, and the ratio set below lets the drawing code keep using 40 x 40.
    QPixmap tile(int(40 * dpr), int(40 * dpr));
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primaryContainer);
    p.drawRoundedRect(QRectF(0, 0, 40, 40), 12, 12);
    // The offset centres the icon: (40 - 22) / 2 = 9.
    p.drawPixmap(QPointF(9, 9), iconPixmap(Icon::Wallet, 22, c.onPrimaryContainer));
    // Painting has to end before the pixmap is copied into the cache and returned.
    p.end();
    cache.emplace(key, tile);
    return tile;
}

}  // namespace

// Keeps 12 leading and 6 trailing characters, so a 45-character address takes 21 with the dots.
QString WalletCard::shortAddress(const QString& address) {
    return address.left(12) + "..." + address.right(6);
}

WalletCard::WalletCard(ProviderContainer& container, const WalletModel& wallet, QWidget* parent)
    : ClickableFrame(parent), walletId_(wallet.id()) {
    setObjectName("walletCard_" + QString::fromStdString(wallet.id()));
    setProperty("card", "true");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Wallet %1").arg(QString::fromStdString(wallet.name())));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 16);
    root->setSpacing(8);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    // The badge and the chevron are painted into their places (paintEvent): two labels more
    // per card would be styled and drawn on their own at every start.
    // A box layout puts no spacing next to a spacer: the slots carry the row's 12 px.
    badgeSlot_ = new QSpacerItem(40 + 12, 40, QSizePolicy::Fixed, QSizePolicy::Fixed);
    first->addItem(badgeSlot_);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(QString::fromStdString(wallet.name()), this);
    name->setObjectName("walletName");
    // Names are entered text; plain format keeps markup in them from being interpreted as rich
    // text.
    name->setTextFormat(Qt::PlainText);
    setTextStyle(name, TextStyle::TitleMedium);
    texts->addWidget(name);
    auto* address = new QLabel(shortAddress(QString::fromStdString(wallet.address())), this);
    address->setObjectName("walletAddress");
    // Shown shortened; read in full.
    address->setAccessibleName(QString::fromStdString(wallet.address()));
    address->setTextFormat(Qt::PlainText);
    address->setFont(Theme::monospaceFont(13));
    setStyleProperty(address, "tone", "muted");
    texts->addWidget(address);
    // A record whose phrase is not in the credential store cannot sign: it says so here,
    // instead of the first transaction failing.
    if (container.read(walletStoreCheckProvider)->state().withoutPhrase.count(wallet.id())) {
        auto* note = new QLabel(missingPhraseNote(), this);
        note->setObjectName("missingPhraseNote");
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        setTextStyle(note, TextStyle::BodySmall, "error");
        texts->addWidget(note);
        // The card takes the focus, not the label, so the note is repeated as the card's own
        // description for screen readers.
        setAccessibleDescription(note->text());
    }
    first->addLayout(texts, 1);

    chevronSlot_ = new QSpacerItem(12 + 20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    first->addItem(chevronSlot_);
    root->addLayout(first);

    balanceRow_ = new QHBoxLayout;
    balanceRow_->setContentsMargins(52, 0, 0, 0);  // under the name, past the icon
    spinner_ = new Spinner(18, this);
    balanceRow_->addWidget(spinner_);
    // The stretch stays the last item of the row. It keeps the labels to the left, and showPending
    // counts on it when choosing an insert position.
    balanceRow_->addStretch();
    root->addLayout(balanceRow_);

    subscription_ =
        container.listen(walletBalanceProvider(wallet.address()),
                         [this](const AsyncValue<BalanceModel>& value) { showBalance(value); });
    // Set before the pending state is handled, because showPending looks transactions up by this
    // address.
    address_ = wallet.address();
    pendingSub_ = container.listen(pendingTxTrackerProvider,
                                   [this](const PendingTxsState& s) { showPending(s); });
    // Applies the current state once by hand, so transactions already pending when the card is
    // built show without waiting for the next change.
    showPending(container.read(pendingTxTrackerProvider)->state());
}

void WalletCard::showPending(const PendingTxsState& tracked) {
    const std::size_t count = tracked.pendingOf(address_).size();
    // The label is hidden, not deleted, so it can be reused; if none was ever made, there is
    // nothing to do.
    if (count == 0) {
        if (pending_) pending_->hide();
        return;
    }
    if (!pending_) {
        pending_ = new QLabel(this);
        pending_->setObjectName("walletPending");
        pending_->setTextFormat(Qt::PlainText);
        setTextStyle(pending_, TextStyle::BodySmall, "muted");
        // Inserts just before the stretch. With spinner and stretch the count is 2 and the index
        // 1; with a balance label as well it is 3 and 2. As the balance goes in at 0, the order is
        // balance, spinner, pending whichever label is made first.
        balanceRow_->insertWidget(balanceRow_->count() - 1, pending_);
    }
    const Amount outgoing = pendingOutgoing(tracked, address_);
    // A sum is shown if something is going out. Otherwise, as with a pending entry that sends
    // nothing, the text falls back to the number of transactions.
    pending_->setText(outgoing > 0
                          ? tr("-%1 LRM pending").arg(QString::fromStdString(formatLrm(outgoing)))
                          : tr("%n pending", nullptr, static_cast<int>(count)));
    pending_->show();
}

void WalletCard::paintEvent(QPaintEvent* event) {
    // The frame paints first, so the badge and chevron end up on top of its background.
    ClickableFrame::paintEvent(event);
    const ColorScheme& c = Theme::scheme();
    QPainter painter(this);
    // Each at the left of its slot, after the spacing the slot carries, and centred in the row.
    auto place = [&painter](const QRect& slot, int spacing, const QPixmap& pixmap) {
        // Positions are logical, so the size must be too; raw pixels would be twice as large at a
        // ratio of 2. A 40 px badge in a slot 60 high then starts (60 - 40) / 2 = 10 down.
        const QSize size = pixmap.deviceIndependentSize().toSize();
        painter.drawPixmap(
            QPoint(slot.x() + spacing, slot.y() + (slot.height() - size.height()) / 2), pixmap);
    };
    place(badgeSlot_->geometry(), 0, walletBadge(c));
    place(chevronSlot_->geometry(), 12, iconPixmap(Icon::ChevronRight, 20, c.onSurfaceVariant));
}

QLabel* WalletCard::balanceLabel() {
    // Made with the first balance: a start shows every card loading.
    if (!balance_) {
        balance_ = new QLabel(this);
        balance_->setObjectName("walletBalance");
        balance_->setTextFormat(Qt::PlainText);
        setTextStyle(balance_, TextStyle::TitleLarge, "primary");
        balanceRow_->insertWidget(0, balance_);
    }
    return balance_;
}

// Handles the three states in turn: a value, loading, and an error. Each leaves either the label
// or the spinner visible, not both.
void WalletCard::showBalance(const AsyncValue<BalanceModel>& value) {
    value.when(
        [&](const BalanceModel& balance) {
            QLabel* label = balanceLabel();
            // The label is shared with the error state, so text and accessible name are both
            // replaced; otherwise "Balance unavailable" would still be read out after a later
            // success.
            label->setText(QString::fromStdString(formatLrm(balance.total())) + " LRM");
            label->setAccessibleName(AmountDisplay::exactText(balance.total()));
            label->show();
            spinner_->hide();
        },
        [&] {
            // Tests the pointer instead of calling balanceLabel(), which would create a label only
            // to hide it.
            if (balance_) balance_->hide();
            spinner_->show();
        },
        [&](const std::string&) {
            QLabel* label = balanceLabel();
            label->setText("--");
            // Dashes say little when read aloud, so the accessible name puts the state into words.
            label->setAccessibleName(tr("Balance unavailable"));
            label->show();
            spinner_->hide();
        });
}

}  // namespace lirma
