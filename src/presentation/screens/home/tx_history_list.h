// The wallet's history as one model and one view: rows are painted on demand by a delegate, so
// a history of hundreds of entries costs one widget, not hundreds. The view grows to the height
// of all its rows and leaves the scrolling to the page around it.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <map>
#include <string>
#include <vector>

#include "data/models/tx_history_model.h"

namespace lirma {

class TxHistoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::DisplayRole,
        SubtitleRole = Qt::UserRole + 1,
        DateRole,
        AmountRole,
        ColorRole,
        IconRole,
    };

    explicit TxHistoryListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setEntries(std::vector<TxHistoryItem> items, std::string walletAddress);
    const TxHistoryItem& entry(int row) const { return items_.at(std::size_t(row)); }
    const std::string& walletAddress() const { return wallet_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TxHistoryItem> items_;
    std::string wallet_;
};

class TxHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 76;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable std::map<std::pair<int, QRgb>, QPixmap> icons_;
};

class TxHistoryList : public QListView {
    Q_OBJECT
public:
    explicit TxHistoryList(QWidget* parent = nullptr);

    TxHistoryListModel* historyModel() const { return model_; }
    void setEntries(std::vector<TxHistoryItem> items, std::string walletAddress);
    // The area of a row in this widget's viewport, for tests that click one.
    QRect rowRect(int row) const { return visualRect(model_->index(row)); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void entryClicked(int row);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    TxHistoryListModel* model_;
};

}  // namespace lirma
