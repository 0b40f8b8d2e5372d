#include "presentation/screens/home/tx_history_list.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/theme.h"

namespace lirma {

void TxHistoryListModel::setEntries(std::vector<TxHistoryItem> items, std::string walletAddress) {
    beginResetModel();
    items_ = std::move(items);
    wallet_ = std::move(walletAddress);
    endResetModel();
}

int TxHistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant TxHistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(items_.size())) return {};
    const TxHistoryItem& item = items_[std::size_t(index.row())];
    if (role == DateRole) return formatRelativeDate(item.timestamp, QDateTime::currentDateTime());
    if (role != TitleRole && role != SubtitleRole && role != AmountRole && role != ColorRole &&
        role != IconRole && role != Qt::AccessibleTextRole)
        return {};
    const TxHistoryTile tile = TxHistoryTile::describe(item, wallet_);
    switch (role) {
        case TitleRole:
            return tile.title;
        case SubtitleRole:
            return tile.subtitle;
        case AmountRole:
            return tile.amount;
        case ColorRole:
            return tile.color;
        case IconRole:
            return int(tile.icon);
        case Qt::AccessibleTextRole:
            return tile.title + " " + tile.amount;
    }
    return {};
}

void TxHistoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const ColorScheme& c = Theme::scheme();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect.adjusted(0, 2, 0, -2);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        QPainterPath path;
        path.addRoundedRect(r, 12, 12);
        p->fillPath(path, c.surfaceContainerHigh);
    }

    const QColor color = index.data(TxHistoryListModel::ColorRole).value<QColor>();
    const auto icon = Icon(index.data(TxHistoryListModel::IconRole).toInt());
    const QRect circle(r.left() + 8, r.center().y() - 20, 40, 40);
    QColor tint = color;
    tint.setAlpha(38);
    p->setPen(Qt::NoPen);
    p->setBrush(tint);
    p->drawEllipse(circle);
    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    auto key = std::make_pair(int(icon), color.rgba());
    auto it = icons_.find(key);
    if (it == icons_.end()) it = icons_.emplace(key, iconPixmap(icon, 22, color)).first;
    p->drawPixmap(QRect(circle.center().x() - 10, circle.center().y() - 10, 22, 22), it->second);
    Q_UNUSED(dpr);

    const QString amount = index.data(TxHistoryListModel::AmountRole).toString();
    const QFont amountFont = Theme::font(TextStyle::TitleMedium);
    const int amountWidth =
        amount.isEmpty() ? 0 : QFontMetrics(amountFont).horizontalAdvance(amount);
    const int textLeft = circle.right() + 16;
    const int textRight = r.right() - 12 - (amountWidth ? amountWidth + 12 : 0);
    const int textWidth = std::max(0, textRight - textLeft);

    const QFont titleFont = Theme::font(TextStyle::TitleMedium);
    const QFont smallFont = Theme::font(TextStyle::BodySmall);
    const QFontMetrics titleMetrics(titleFont), smallMetrics(smallFont);
    const QString title = index.data(TxHistoryListModel::TitleRole).toString();
    const QString subtitle = index.data(TxHistoryListModel::SubtitleRole).toString();
    const QString date = index.data(TxHistoryListModel::DateRole).toString();

    const int lines = subtitle.isEmpty() ? 2 : 3;
    const int block = titleMetrics.height() + (lines - 1) * smallMetrics.height() + 2;
    int y = r.center().y() - block / 2;
    p->setFont(titleFont);
    p->setPen(c.onSurface);
    p->drawText(QRect(textLeft, y, textWidth, titleMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                titleMetrics.elidedText(title, Qt::ElideRight, textWidth));
    y += titleMetrics.height() + 2;
    p->setFont(smallFont);
    if (!subtitle.isEmpty()) {
        p->setPen(c.onSurfaceVariant);
        p->drawText(QRect(textLeft, y, textWidth, smallMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    smallMetrics.elidedText(subtitle, Qt::ElideRight, textWidth));
        y += smallMetrics.height();
    }
    p->setPen(c.outline);
    p->drawText(QRect(textLeft, y, textWidth, smallMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, date);

    if (!amount.isEmpty()) {
        p->setFont(amountFont);
        p->setPen(color);
        p->drawText(QRect(r.right() - 12 - amountWidth, r.top(), amountWidth, r.height()),
                    Qt::AlignRight | Qt::AlignVCenter, amount);
    }
    p->restore();
}

QSize TxHistoryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {300, kRowHeight};
}

TxHistoryList::TxHistoryList(QWidget* parent) : QListView(parent) {
    setObjectName("txHistoryList");
    model_ = new TxHistoryListModel(this);
    setModel(model_);
    setItemDelegate(new TxHistoryDelegate(this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet("QListView { background: transparent; }");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit entryClicked(index.row()); });
    connect(this, &QListView::activated, this,
            [this](const QModelIndex& index) { emit entryClicked(index.row()); });
}

void TxHistoryList::setEntries(std::vector<TxHistoryItem> items, std::string walletAddress) {
    model_->setEntries(std::move(items), std::move(walletAddress));
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

QSize TxHistoryList::sizeHint() const {
    return {300, model_->rowCount() * TxHistoryDelegate::kRowHeight + 2 * frameWidth()};
}

void TxHistoryList::wheelEvent(QWheelEvent* event) {
    // The page scrolls, not this view.
    event->ignore();
}

}  // namespace lirma
