#include "presentation/widgets/model_row_column.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>

#include "presentation/widgets/clear_layout.h"

namespace lirma {

ModelRowColumn::ModelRowColumn(QAbstractItemModel* model, RowFactory factory, QWidget* parent)
    : QWidget(parent), model_(model), factory_(std::move(factory)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    connect(model, &QAbstractItemModel::modelReset, this, &ModelRowColumn::rebuildAll);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ModelRowColumn::rebuildAll);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ModelRowColumn::rebuildAll);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ModelRowColumn::rebuildAll);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top, const QModelIndex& bottom) {
                rebuildRows(top.row(), bottom.row());
            });
    rebuildAll();
}

QWidget* ModelRowColumn::rowWidget(int row) const {
    QLayoutItem* item = row >= 0 ? layout_->itemAt(row) : nullptr;
    return item ? item->widget() : nullptr;
}

void ModelRowColumn::setSpacing(int spacing) { layout_->setSpacing(spacing); }

void ModelRowColumn::rebuildAll() {
    clearLayout(layout_);
    if (!model_) return;
    const int rows = model_->rowCount();
    for (int row = 0; row < rows; ++row) layout_->addWidget(factory_(row));
}

void ModelRowColumn::rebuildRows(int first, int last) {
    if (!model_ || first < 0 || last >= layout_->count()) return rebuildAll();
    for (int row = first; row <= last; ++row) {
        QWidget* old = rowWidget(row);
        QWidget* fresh = factory_(row);
        layout_->insertWidget(row, fresh);
        if (old) {
            layout_->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
}

}  // namespace lirma
