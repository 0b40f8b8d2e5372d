/*
 * Turns a pull at the top of a scrolling column, or F5 and Ctrl+R, into one run of the refresh
 * handler. The wheel and drag handlers only measure the pull; they and the shortcuts all call
 * triggerRefresh, which starts the coroutine run(). The flag refreshing_ is set for as long as
 * run() awaits the handler, and further triggers are dropped meanwhile.
 */
#include "presentation/widgets/refreshable_list.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/detached_task.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/spinner.h"

namespace lirma {

namespace {
constexpr double kWheelPull = 240;  // two notches of a mouse wheel
constexpr double kDragPull = 72;    // pixels
}  // namespace

RefreshableList::RefreshableList(QWidget* parent, int margin) : QScrollArea(parent) {
    setObjectName("refreshableList");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* column = new QWidget;
    auto* outer = new QVBoxLayout(column);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    spinnerRow_ = new QWidget(column);
    auto* row = new QHBoxLayout(spinnerRow_);
    row->setContentsMargins(0, 0, 0, 16);
    spinner_ = new Spinner(32, spinnerRow_);
    spinner_->setObjectName("refreshIndicator");
    row->addStretch();
    row->addWidget(spinner_);
    row->addStretch();
    spinnerRow_->hide();
    outer->addWidget(spinnerRow_);

    // Page content has its own layout, apart from the spinner row, so clear() can empty it without
    // deleting the spinner.
    auto* content = new QWidget(column);
    layout_ = new QVBoxLayout(content);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(Theme::kGrid * 2);
    outer->addWidget(content);
    outer->addStretch(1);
    setWidget(new ResponsiveCenter(column, Theme::kMaxContentWidth, margin));

    for (QKeySequence key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &RefreshableList::triggerRefresh);
    }
    viewport()->setCursor(Qt::ArrowCursor);
}

void RefreshableList::setMaxContentWidth(int width) {
    // The cast relies on the constructor's setWidget: the area's widget must stay a
    // ResponsiveCenter.
    static_cast<ResponsiveCenter*>(widget())->setMaxWidth(width);
}

void RefreshableList::clear() { clearLayout(layout_); }

// Also true when the content is too short to scroll, as the bar then stays at 0.
bool RefreshableList::atTop() const { return verticalScrollBar()->value() <= 0; }

void RefreshableList::triggerRefresh() {
    if (refreshing_ || !handler_ || !isVisible()) return;
    startDetached(this, run(), "list refresh");
}

QCoro::Task<void> RefreshableList::run() {
    QPointer<RefreshableList> self(this);
    refreshing_ = true;
    spinnerRow_->show();
    // The copy lives in the coroutine frame, so what the handler captured survives a new
    // setRefreshHandler or the list's deletion during the await.
    Handler handler = handler_;
    co_await handler();
    // The list may have been deleted during the await; no member may be touched before this check.
    if (!self) co_return;
    refreshing_ = false;
    spinnerRow_->hide();
    emit refreshFinished();
}

void RefreshableList::wheelEvent(QWheelEvent* event) {
    // Trackpad pixels count three times, so 80 px of pull reach 240, as do two wheel notches of
    // 120.
    double dy =
        event->pixelDelta().isNull() ? event->angleDelta().y() : event->pixelDelta().y() * 3;
    if (atTop() && dy > 0) {
        // A pause of more than 500 ms starts the pull afresh: notches 600 ms apart stay at 120
        // each and never refresh.
        if (!lastWheel_.isValid() || lastWheel_.elapsed() > 500) pull_ = 0;
        lastWheel_.restart();
        pull_ += dy;
        if (pull_ >= kWheelPull) {
            pull_ = 0;
            triggerRefresh();
        }
        event->accept();
        return;
    }
    pull_ = 0;
    QScrollArea::wheelEvent(event);
}

bool RefreshableList::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton && atTop()) dragStart_ = e->position();
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Pressed at y = 100, the drag refreshes once the pointer reaches 172. Resetting the
            // start first allows one refresh per press.
            if (dragStart_ && e->position().y() - dragStart_->y() >= kDragPull) {
                dragStart_.reset();
                triggerRefresh();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            dragStart_.reset();
            break;
        default:
            break;
    }
    return QScrollArea::viewportEvent(event);
}

}  // namespace lirma
