/*
 * Shows two amounts and their sum on a card with a hand-painted background. The constructor makes
 * the labels once and lays them out in a column, with the total on top and the two parts in a row
 * below it. The total is added up here from the same two arguments, so the three figures agree.
 * The class offers no way to change an amount later, so a new balance needs a new card.
 */
#include "presentation/widgets/balance_card.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "presentation/theme.h"
#include "presentation/widgets/amount_display.h"

namespace lirma {

namespace {

// The opacity becomes the alpha of the text colour, written as #AARRGGBB: 0.75 gives int(191.25) =
// 191, so "#bfffffff".
QLabel* whiteLabel(const QString& text, TextStyle style, QWidget* parent, double opacity = 1.0) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(style));
    setTextColor(label, QColor(255, 255, 255, int(opacity * 255)).name(QColor::HexArgb));
    return label;
}

}  // namespace

BalanceCard::BalanceCard(const Amount& spendable, const Amount& vesting, bool showLrm,
                         QWidget* parent)
    : QFrame(parent) {
    setObjectName("balanceCard");
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(15, 40, 90, 70));
    // The card takes ownership of the effect. The shadow follows what is painted, so it keeps to
    // the rounded shape drawn in paintEvent.
    setGraphicsEffect(shadow);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 24, 24, 24);
    root->setSpacing(4);
    root->addWidget(whiteLabel(tr("Total Balance"), TextStyle::BodyMedium, this, 0.8));
    QFont big = Theme::font(TextStyle::HeadlineMedium);
    big.setBold(true);
    auto* total = new AmountDisplay(spendable + vesting, showLrm, big, this);
    total->setObjectName("balanceTotal");
    setTextColor(total, "#ffffff");
    root->addWidget(total);
    root->addSpacing(16);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // The box has no parent until addLayout takes it, while its labels belong to the card from the
    // start. Captures are by reference, so this must not outlive the constructor.
    auto column = [&](const QString& label, const Amount& amount, const QString& name) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(whiteLabel(label, TextStyle::BodySmall, this, 0.75));
        auto* value = new AmountDisplay(amount, showLrm, Theme::font(TextStyle::TitleMedium), this);
        value->setObjectName(name);
        setTextColor(value, "#ffffff");
        box->addWidget(value);
        return box;
    };
    row->addLayout(column(tr("Available"), spendable, "balanceAvailable"), 1);
    auto* line = new QFrame(this);
    line->setFixedWidth(1);
    setSurface(line, {.fill = "#50ffffff"});
    row->addWidget(line);
    row->addLayout(column(tr("Vesting"), vesting, "balanceVesting"), 1);
    root->addLayout(row);
}

// QFrame's own painting is not called, so the background is just what is drawn here.
void BalanceCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0x1E, 0x3A, 0x8A));
    gradient.setColorAt(1, QColor(0x25, 0x63, 0xEB));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    p.fillPath(path, gradient);
    // A faint ring in the corner gives the card some depth.
    p.setClipPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    // The centre is 10 px below the top edge and the radius is 120, so the circle reaches 110 px
    // above the card; the clip path cuts it at the rounded edge.
    p.drawEllipse(QPointF(width() - 40, 10), 120, 120);
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawEllipse(QPointF(width() - 10, height() + 20), 90, 90);
}

}  // namespace lirma
