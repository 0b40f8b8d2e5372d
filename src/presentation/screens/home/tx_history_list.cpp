/*
 * Shows a wallet's history as a list view that is as tall as all its rows together. The
 * constructor wires the view to its own model and to a painting delegate; setEntries fills the
 * model and then fixes the height from sizeHint. Scroll bars are off and wheel events are passed
 * on to the parent. A click and an activation both leave as entryClicked with the row number.
 */
#include "presentation/screens/home/tx_history_list.h"

#include <QWheelEvent>

#include "presentation/screens/home/tx_history_delegate.h"
#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/theme.h"

namespace lirma {

TxHistoryList::TxHistoryList(QWidget* parent) : QListView(parent) {
    setObjectName("txHistoryList");
    model_ = new TxHistoryListModel(this);
    setModel(model_);
    setItemDelegate(new TxHistoryDelegate(this));
    // Every row has the same height, so the view may measure one and reuse the result.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit entryClicked(index.row()); });
    connect(this, &QListView::activated, this,
            [this](const QModelIndex& index) { emit entryClicked(index.row()); });
}

void TxHistoryList::setEntries(std::vector<TxHistoryItem> items, std::string walletAddress) {
    model_->setEntries(std::move(items), std::move(walletAddress));
    // Measured after the model is filled, because sizeHint multiplies its row count: 10 entries at
    // 76 px give 760, plus a frame that NoFrame makes 0.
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
