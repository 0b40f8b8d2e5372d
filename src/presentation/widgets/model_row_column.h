#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

namespace lirma {

// A column of one widget per row of a list model, built by `factory` from the row number. A
// reset, an insertion or a removal builds every row again; a change of some rows rebuilds
// those rows only, in place, and leaves the other widgets (and the focus in them) alone.
//
// While the app waits for its first frame, a build makes only the rows that can show at once on
// the screen and builds the rest after that frame: the rows below the fold would delay the frame
// that does not show them.
class ModelRowColumn : public QWidget {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget*(int row)>;

    ModelRowColumn(QAbstractItemModel* model, RowFactory factory, QWidget* parent = nullptr);

    // The widget of a row; null outside the model.
    QWidget* rowWidget(int row) const;
    void setSpacing(int spacing);

private:
    void rebuildAll();
    void rebuildRows(int first, int last);
    // Builds the rows from `first` on, stopping past `heightBudget` pixels of rows; returns the
    // first row not built.
    int buildRows(int first, int heightBudget);

    QPointer<QAbstractItemModel> model_;
    RowFactory factory_;
    QVBoxLayout* layout_;
    // Counts builds, so that rows left for after the first frame belong to the build that left
    // them.
    int generation_ = 0;
};

}  // namespace lirma
