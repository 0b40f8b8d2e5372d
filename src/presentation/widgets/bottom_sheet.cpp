/*
 * Lays a child widget over the whole window and sets a scrolling panel along its bottom edge.
 * place() computes the geometry, once at the end of construction and again from the event filter,
 * so content added after open() still resizes the panel. A press outside the panel and the Escape
 * key both end in close(), which also destroys the sheet.
 */
#include "presentation/widgets/bottom_sheet.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

#include "presentation/theme.h"

namespace lirma {

// The sheet becomes a child of the anchor's top-level window, so it covers more than the anchor.
// It needs the focus for Escape to reach keyPressEvent.
BottomSheet* BottomSheet::open(QWidget* anchor, const QString& title) {
    auto* sheet = new BottomSheet(anchor->window(), title);
    sheet->show();
    sheet->raise();
    sheet->setFocus();
    return sheet;
}

BottomSheet::BottomSheet(QWidget* window, const QString& title) : QWidget(window) {
    setObjectName("bottomSheet");
    setFocusPolicy(Qt::StrongFocus);
    // The sheet gets no event of its own when its parent is resized, so it watches the window.
    window->installEventFilter(this);

    panel_ = new QFrame(this);
    panel_->setObjectName("bottomSheetPanel");
    setSurface(panel_, {.fill = "surfaceContainerLow", .radius = 28, .topCornersOnly = true});
    auto* outer = new QVBoxLayout(panel_);
    outer->setContentsMargins(0, 12, 0, 16);
    outer->setSpacing(8);

    auto* handle = new QFrame(panel_);
    handle->setFixedSize(32, 4);
    setSurface(handle, {.fill = "onSurfaceVariant", .radius = 2});
    outer->addWidget(handle, 0, Qt::AlignHCenter);

    if (!title.isEmpty()) {
        auto* label = new QLabel(title, panel_);
        label->setObjectName("bottomSheetTitle");
        // Titles may carry node text: never let Qt guess that it is markup.
        label->setTextFormat(Qt::PlainText);
        label->setFont(Theme::font(TextStyle::TitleLarge));
        label->setContentsMargins(24, 8, 24, 0);
        outer->addWidget(label);
    }

    auto* scroll = new QScrollArea(panel_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    inner->installEventFilter(this);
    inner_ = inner;
    content_ = new QVBoxLayout(inner);
    content_->setContentsMargins(24, 8, 24, 8);
    content_->setSpacing(12);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);
    // This has to come last: place() reads both panel_ and inner_.
    place();
}

// Deletion is deferred because this runs inside the sheet's own event handlers, and the slots on
// closed() may still use the sheet.
void BottomSheet::close() {
    hide();
    emit closed();
    deleteLater();
}

void BottomSheet::place() {
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    int width = std::min(Theme::kMaxContentWidth + 48, window->width());
    // With 300 px of content and a label found in the panel, this asks for 300 + 80 + 40 = 420 px.
    // A window 800 px high allows up to 680, so the panel gets 420 and starts at y = 380. Taller
    // content is capped and scrolls.
    int wanted = inner_->sizeHint().height() + 80 + (panel_->findChild<QLabel*>() ? 40 : 0);
    int height = std::min(wanted, int(window->height() * 0.85));
    panel_->setGeometry((window->width() - width) / 2, window->height() - height, width, height);
}

void BottomSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::scheme().scrim);
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
    // Presses that the panel's widgets ignore propagate up to here as well, so the position has to
    // decide.
    if (!panel_->geometry().contains(event->position().toPoint())) close();
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == parentWidget() && event->type() == QEvent::Resize) ||
        (watched == inner_ && event->type() == QEvent::LayoutRequest))
        place();
    // False lets the watched widget go on to handle the event itself.
    return false;
}

}  // namespace lirma
