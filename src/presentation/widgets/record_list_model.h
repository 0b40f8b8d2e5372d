#pragma once

// A list of records (nodes, proposals, wallets) as a Qt item model. A new list that holds the
// same records in the same order as the shown one, told apart by their key, reports only the
// rows whose record changed, so that a view rebuilds those rows and keeps the others; any
// other new list resets the model.

#include <QAbstractListModel>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lirma {

template <typename Record>
class RecordListModel : public QAbstractListModel {
public:
    using Key = std::function<std::string(const Record&)>;

    explicit RecordListModel(Key key, QObject* parent = nullptr)
        : QAbstractListModel(parent), key_(std::move(key)) {}

    void setRecords(std::vector<Record> records) {
        if (!sameRows(records)) {
            beginResetModel();
            records_ = std::move(records);
            endResetModel();
            return;
        }
        for (std::size_t row = 0; row < records.size(); ++row) {
            if (records[row] == records_[row]) continue;
            records_[row] = std::move(records[row]);
            const QModelIndex at = index(int(row));
            emit dataChanged(at, at);
        }
    }

    const Record& record(int row) const { return records_.at(std::size_t(row)); }
    const std::vector<Record>& records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(records_.size());
    }
    // The key of the row; the view builds its row from record().
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return QString::fromStdString(key_(record(index.row())));
    }

private:
    bool sameRows(const std::vector<Record>& records) const {
        if (records.size() != records_.size()) return false;
        for (std::size_t row = 0; row < records.size(); ++row) {
            if (key_(records[row]) != key_(records_[row])) return false;
        }
        return true;
    }

    Key key_;
    std::vector<Record> records_;
};

}  // namespace lirma
