#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

#include "data/models/tx_history_model.h"
#include "presentation/screens/home/tx_history_tile.h"

namespace lirma {

// The wallet's history entries, one row each, with what a row shows in its roles.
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
    // Counterparties saved in the address book show by name; a change repaints every row.
    void setContactNames(ContactNames names);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TxHistoryItem> items_;
    std::string wallet_;
    ContactNames names_;
};

}  // namespace lirma
