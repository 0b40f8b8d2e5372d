#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <string>
#include <vector>

#include "presentation/widgets/model_row_column.h"
#include "presentation/widgets/record_list_model.h"
#include "state/first_frame_gate.h"

namespace lirma {
namespace {

struct Item {
    std::string key;
    std::string text;
    bool operator==(const Item&) const = default;
};

// A column over a model of three items whose row widgets are labels counting their builds.
class RowColumn : public ::testing::Test {
protected:
    RowColumn()
        : model([](const Item& item) { return item.key; }), column(&model, [this](int row) {
              ++builds;
              return new QLabel(QString::fromStdString(model.record(row).text));
          }) {
        model.setRecords({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    }

    std::vector<QPointer<QWidget>> widgets() const {
        std::vector<QPointer<QWidget>> out;
        for (int row = 0; row < model.rowCount(); ++row) out.emplace_back(column.rowWidget(row));
        return out;
    }
    QString text(int row) const { return static_cast<QLabel*>(column.rowWidget(row))->text(); }

    RecordListModel<Item> model;
    int builds = 0;
    ModelRowColumn column;
};

TEST_F(RowColumn, AChangedRecordRebuildsItsRowOnlyAndTheOthersStay) {
    const auto before = widgets();
    builds = 0;
    model.setRecords({{"a", "A"}, {"b", "B2"}, {"c", "C"}});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(column.rowWidget(0), before[0].data());
    EXPECT_EQ(column.rowWidget(2), before[2].data());
    EXPECT_TRUE(before[1].isNull());  // the old row is gone, not only hidden
    EXPECT_EQ(text(1), "B2");

    builds = 0;
    model.setRecords({{"a", "A"}, {"b", "B2"}, {"c", "C"}});  // the same list again
    EXPECT_EQ(builds, 0);
}

TEST_F(RowColumn, AnotherOrderOrLengthRebuildsEveryRow) {
    const std::vector<std::vector<Item>> lists = {
        {{"b", "B"}, {"a", "A"}, {"c", "C"}},  // moved
        {{"a", "A"}, {"c", "C"}},              // removed
        {{"a", "A"}, {"c", "C"}, {"d", "D"}},  // added
    };
    for (const auto& list : lists) {
        builds = 0;
        model.setRecords(list);
        EXPECT_EQ(builds, int(list.size()));
        for (int row = 0; row < int(list.size()); ++row) {
            EXPECT_EQ(text(row).toStdString(), list[std::size_t(row)].text);
        }
        EXPECT_EQ(column.rowWidget(int(list.size())), nullptr);
    }
}

// Before the first frame, a column builds the rows that can show at once on the screen and the
// rest once the frame is out; a list changed in between drops the rows left over from before.
TEST(RowColumnBeforeTheFirstFrame, BuildsWhatFitsAndTheRestAfterTheFrame) {
    RecordListModel<Item> model([](const Item& item) { return item.key; });
    int builds = 0;
    QWidget window;
    // Rows a third of the screen high and a pixel more: three reach past its height.
    const int rowHeight = window.screen()->availableGeometry().height() / 3 + 1;
    auto* column = new ModelRowColumn(
        &model,
        [&](int row) {
            ++builds;
            auto* label = new QLabel(QString::fromStdString(model.record(row).text));
            label->setFixedHeight(rowHeight);
            return label;
        },
        &window);
    std::vector<Item> ten;
    for (char key = 'a'; key < 'a' + 10; ++key) ten.push_back({std::string(1, key), "row"});

    FirstFrameGate::close();
    model.setRecords(ten);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(column->rowWidget(3), nullptr);

    builds = 0;
    ten.pop_back();
    model.setRecords(ten);  // a new list before the frame: built anew, as far as fits
    EXPECT_EQ(builds, 3);

    builds = 0;
    FirstFrameGate::open();
    EXPECT_EQ(builds, 6);  // the other six of the current list, once
    for (int row = 0; row < 9; ++row) EXPECT_NE(column->rowWidget(row), nullptr) << row;
    EXPECT_EQ(column->rowWidget(9), nullptr);
}

}  // namespace
}  // namespace lirma
