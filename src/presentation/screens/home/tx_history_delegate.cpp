/*
 * Paints a history row by hand: a tinted circle with the icon at the left, two or three lines of
 * text beside it, and the amount at the right edge. The content comes from TxHistoryListModel's
 * roles through the index, so no entry is touched here. Icon and amount take their space first,
 * and title and subtitle are shortened to what is left.
 */
#include "presentation/screens/home/tx_history_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "presentation/screens/home/tx_history_list_model.h"
#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/theme.h"

namespace lirma {

void TxHistoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const ColorScheme& c = Theme::scheme();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Two pixels off the top and bottom leave a gap of 4 between the highlights of neighbouring
    // rows.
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
    // Centred by hand: center() of the 40-pixel circle lies 19 from its left, less 10 gives 9, and
    // the 22-pixel icon then leaves 9 on the right too.
    p->drawPixmap(QRect(circle.center().x() - 10, circle.center().y() - 10, 22, 22), it->second);
    Q_UNUSED(dpr);

    const QString amount = index.data(TxHistoryListModel::AmountRole).toString();
    const QFont amountFont = Theme::font(TextStyle::TitleMedium);
    const int amountWidth =
        amount.isEmpty() ? 0 : QFontMetrics(amountFont).horizontalAdvance(amount);
    const int textLeft = circle.right() + 16;
    // Room is kept for the amount if there is one. In a row 300 wide from 0, right() is 299 and
    // the text starts at 63; an amount of 80 ends the text at 195, which leaves 132. A row too
    // narrow gives 0, not a negative width.
    const int textRight = r.right() - 12 - (amountWidth ? amountWidth + 12 : 0);
    const int textWidth = std::max(0, textRight - textLeft);

    const QFont titleFont = Theme::font(TextStyle::TitleMedium);
    const QFont smallFont = Theme::font(TextStyle::BodySmall);
    const QFontMetrics titleMetrics(titleFont), smallMetrics(smallFont);
    const QString title = index.data(TxHistoryListModel::TitleRole).toString();
    const QString subtitle = index.data(TxHistoryListModel::SubtitleRole).toString();
    const QString date = index.data(TxHistoryListModel::DateRole).toString();

    // The lines are centred as one block: with a title 20 high and small lines of 16, three lines
    // take 20 + 32 + 2 = 54.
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

// TxHistoryList multiplies the same constant by its row count; with another height here, rows
// would be cut off or leave a gap.
QSize TxHistoryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {300, kRowHeight};
}

}  // namespace lirma
