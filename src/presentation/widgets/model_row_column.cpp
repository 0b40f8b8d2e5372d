/*
 * Mirrors a list model as a column of widgets, with the layout item at index i standing for model
 * row i. Structural changes go through `rebuildAll`, changed data through `rebuildRows`, which
 * falls back to the former when its range is not fully built. `buildRows` only appends, so it must
 * start at the row that equals the current item count.
 */
#include "presentation/widgets/model_row_column.h"

#include <QAbstractItemModel>
#include <QScreen>
#include <QVBoxLayout>

#include <climits>

#include "presentation/widgets/clear_layout.h"
#include "state/first_frame_gate.h"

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

// Also null for a model row whose widget still waits for the first frame.
QWidget* ModelRowColumn::rowWidget(int row) const {
    QLayoutItem* item = row >= 0 ? layout_->itemAt(row) : nullptr;
    return item ? item->widget() : nullptr;
}

void ModelRowColumn::setSpacing(int spacing) { layout_->setSpacing(spacing); }

void ModelRowColumn::rebuildAll() {
    clearLayout(layout_);
    // Raised even when the model is gone, so that rows left over from an earlier build are
    // dropped.
    const int generation = ++generation_;
    if (!model_) return;
    // Before the first frame: the rows that can show at once on the screen (the window is not
    // laid out yet, and cannot be taller).
    const QScreen* shownOn = screen();
    const int budget =
        !FirstFrameGate::isOpen() && shownOn ? shownOn->availableGeometry().height() : INT_MAX;
    const int next = buildRows(0, budget);
    if (next < model_->rowCount()) {
        FirstFrameGate::whenOpen(this, [this, generation, next] {
            // If build 1 left rows from 12 on and a reset started build 2, the callback of build 1
            // sees 1 against 2 and adds nothing; otherwise those rows would appear twice.
            if (generation == generation_) buildRows(next, INT_MAX);
        });
    }
}

int ModelRowColumn::buildRows(int first, int heightBudget) {
    const int rows = model_ ? model_->rowCount() : 0;
    const bool measured = heightBudget != INT_MAX;
    // The first row's height stands for every row's: measuring a row styles it ahead of its frame.
    int rowHeight = 0;
    int height = 0;
    int row = first;
    // The height is tested before each row, so the last one may cross the budget: with 1000 pixels
    // and rows of 300, four are built and 4 is returned.
    for (; row < rows && height <= heightBudget; ++row) {
        QWidget* widget = factory_(row);
        layout_->addWidget(widget);
        if (!measured) continue;
        if (row == first) {
            // Clamps the hint to the widget's own limits: a hint of 40 with a minimum height of 56
            // counts as 56.
            rowHeight = widget->sizeHint()
                            .expandedTo(widget->minimumSize())
                            .boundedTo(widget->maximumSize())
                            .height() +
                        layout_->spacing();
        }
        height += rowHeight;
    }
    return row;
}

void ModelRowColumn::rebuildRows(int first, int last) {
    // With 12 of 50 rows built, a change reaching row 20 has no widget to replace, so everything
    // is built again.
    if (!model_ || first < 0 || last >= layout_->count()) return rebuildAll();
    for (int row = first; row <= last; ++row) {
        QWidget* old = rowWidget(row);
        QWidget* fresh = factory_(row);
        // Inserting first pushes the old widget to `row + 1`; removing it then restores the match
        // between index and row.
        layout_->insertWidget(row, fresh);
        if (old) {
            layout_->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
}

}  // namespace lirma
