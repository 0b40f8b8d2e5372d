// The wallet's history as one model and one view: rows are painted on demand by a delegate, so
// a history of hundreds of entries costs one widget, not hundreds. The view grows to the height
// of all its rows and leaves the scrolling to the page around it.
#pragma once

#include <QListView>
#include <string>
#include <vector>

#include "data/models/tx_history_model.h"
#include "presentation/screens/home/tx_history_list_model.h"

namespace lirma {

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
