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

    QPointer<QAbstractItemModel> model_;
    RowFactory factory_;
    QVBoxLayout* layout_;
};

}  // namespace lirma
