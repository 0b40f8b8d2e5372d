#pragma once

#include <QElapsedTimer>
#include <QScrollArea>
#include <functional>

#include "core/task.h"

class QVBoxLayout;

namespace lirma {

class Spinner;

// A vertically scrolling column (centred, at most 600 px) that refreshes when pulled down at
// its top: with the mouse wheel or a trackpad, by dragging, or with F5 / Ctrl+R. A progress
// indicator (objectName "refreshIndicator") shows while the refresh handler runs.
class RefreshableList : public QScrollArea {
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<void>()>;

    explicit RefreshableList(QWidget* parent = nullptr, int margin = 24);

    QVBoxLayout* contentLayout() const { return layout_; }
    // Removes every item of the content layout (widgets are deleted).
    void clear();
    void setRefreshHandler(Handler handler) { handler_ = std::move(handler); }
    // Lets the column grow past 600 px on wide windows (long lists whose rows gain from it:
    // history, proposals).
    void setMaxContentWidth(int width);
    static constexpr int kWideContentWidth = 960;
    bool isRefreshing() const { return refreshing_; }
    void triggerRefresh();

signals:
    void refreshFinished();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QCoro::Task<void> run();
    bool atTop() const;

    QVBoxLayout* layout_;
    Spinner* spinner_;
    QWidget* spinnerRow_;
    Handler handler_;
    bool refreshing_ = false;
    double pull_ = 0;
    QElapsedTimer lastWheel_;
    std::optional<QPointF> dragStart_;
};

}  // namespace lirma
