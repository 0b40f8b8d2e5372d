#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>
#include <map>
#include <utility>

namespace lirma {

// Paints one history row from the model's roles; row icons are drawn once per kind and colour.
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

}  // namespace lirma
