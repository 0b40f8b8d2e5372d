/*
 * Shows an address on one line and puts the full address on the clipboard when pressed. Two
 * strings are kept apart: address_ is what gets copied and read aloud, text_ is the possibly
 * shortened form that elide() fits to the label. Mouse, keyboard and the base class's activated
 * signal lead to copy(), which also starts the timer that clears the clipboard. Resizing refits
 * text_ and leaves address_ alone.
 */
#include "presentation/widgets/address_display.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "presentation/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/notice.h"

namespace lirma {

int AddressDisplay::clipboardClearMs = 60'000;

AddressDisplay::AddressDisplay(const QString& address, bool shorten, QWidget* parent)
    : ClickableFrame(parent), address_(address), text_(displayText(address, shorten)) {
    setObjectName("addressDisplay");
    setProperty("card", "flat");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Copy address"));
    // A button to a screen reader (its press action copies), read with the whole address.
    setAccessibleName(tr("Copy address %1").arg(address));
    connect(this, &ClickableFrame::activated, this, &AddressDisplay::copy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    label_ = new QLabel(this);
    label_->setObjectName("addressText");
    label_->setAccessibleName(address);
    label_->setFont(Theme::monospaceFont(14));
    label_->setTextFormat(Qt::PlainText);
    label_->setMinimumWidth(40);
    // With the Ignored policy the text's own width does not drive the layout, so a long address is
    // elided instead of widening the window.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label_, 1);
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(Icon::Copy, 18, Theme::scheme().onSurfaceVariant));
    row->addWidget(icon);
    elide();
}

// An address of 42 characters becomes 12 + 3 + 6 = 21; below 20 characters it is kept whole.
QString AddressDisplay::displayText(const QString& address, bool shorten) {
    if (shorten && address.size() >= 20) return address.left(12) + "..." + address.right(6);
    return address;
}

void AddressDisplay::copy() {
    QApplication::clipboard()->setText(address_);
    showNotice(this, tr("Address copied"), 2000);
    // Each copy clears on its own schedule, also after this widget is gone, and only what it
    // put there: whatever the user copied since (from here or elsewhere) stays.
    QTimer::singleShot(clipboardClearMs, qApp, [copied = address_] {
        QClipboard* clipboard = QApplication::clipboard();
        if (clipboard->text() == copied) clipboard->clear();
    });
}

// Releasing outside the frame copies nothing, so a press can be cancelled by dragging away.
void AddressDisplay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) copy();
}

void AddressDisplay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    ClickableFrame::keyPressEvent(event);
}

void AddressDisplay::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    elide();
}

// Starts from text_ each time, not from the label's current text, so characters cut at a narrow
// width return when the frame grows.
void AddressDisplay::elide() {
    QFontMetrics metrics(label_->font());
    int width = label_->width() > 40 ? label_->width() : 10'000;
    label_->setText(metrics.elidedText(text_, Qt::ElideRight, width));
}

}  // namespace lirma
