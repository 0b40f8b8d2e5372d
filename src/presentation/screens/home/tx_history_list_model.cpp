/*
 * Serves history entries by row and role, working out their texts on request instead of storing
 * them. setEntries swaps entries and wallet address within one model reset, while setContactNames
 * only reports changed data. The date is answered in data() itself; the other supported roles come
 * from TxHistoryTile::describe.
 */
#include "presentation/screens/home/tx_history_list_model.h"

#include "presentation/theme.h"

namespace lirma {

void TxHistoryListModel::setEntries(std::vector<TxHistoryItem> items, std::string walletAddress) {
    beginResetModel();
    items_ = std::move(items);
    wallet_ = std::move(walletAddress);
    endResetModel();
}

void TxHistoryListModel::setContactNames(ContactNames names) {
    if (names == names_) return;
    names_ = std::move(names);
    // New names alter texts but not the number of rows, so no reset is needed. Without entries the
    // last index would be row -1, hence the check.
    if (!items_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

int TxHistoryListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invalid root index has children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant TxHistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(items_.size())) return {};
    const TxHistoryItem& item = items_[std::size_t(index.row())];
    // A pending entry says so where the others say when their block was.
    if (role == DateRole)
        return item.pending ? tr("Pending")
                            : formatRelativeDate(item.timestamp, QDateTime::currentDateTime());
    // Views also ask for roles such as font or alignment. They are turned away before describe,
    // which builds all of a tile's texts at once.
    if (role != TitleRole && role != SubtitleRole && role != AmountRole && role != ColorRole &&
        role != IconRole && role != Qt::AccessibleTextRole)
        return {};
    const TxHistoryTile tile = TxHistoryTile::describe(item, wallet_, names_);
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
            return item.pending ? tr("%1, pending").arg(tile.accessibleText())
                                : tile.accessibleText();
    }
    return {};
}

}  // namespace lirma
