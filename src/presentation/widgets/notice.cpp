/*
 * Shows a label over the bottom of a window and removes it when its timer fires. The label is a
 * child of the window, watches it for resizes, and owns its timer, so it goes away with the window
 * too.
 */
#include "presentation/widgets/notice.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lirma {

namespace {

class NoticeLabel : public QLabel {
public:
    explicit NoticeLabel(QWidget* window) : QLabel(window) {
        setObjectName("noticeLabel");
        // Clicks pass through to whatever the notice covers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_StyledBackground);
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        window->installEventFilter(this);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &QObject::deleteLater);
    }

    void show(const QString& text, int ms) {
        setText(text);
        // Must follow `setText`, because the height depends on the text.
        place();
        QLabel::show();
        raise();
        timer_.start(ms);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) place();
        // False lets the window handle the event as well; the filter only observes.
        return false;
    }

private:
    void place() {
        QWidget* window = parentWidget();
        // A window 400 wide gives 368, a margin of 16 on each side; one 1000 wide gives the full
        // 560.
        int width = std::min(560, window->width() - 32);
        setFixedWidth(width);
        adjustSize();
        move((window->width() - width) / 2, window->height() - height() - 24);
    }
    QTimer timer_;
};

}  // namespace

void showNotice(QWidget* anchor, const QString& text, int milliseconds) {
    if (!anchor) return;
    QWidget* window = anchor->window();
    for (auto* old : window->findChildren<QLabel*>("noticeLabel", Qt::FindDirectChildrenOnly)) {
        // Hidden at once, since `deleteLater` waits for the event loop and two notices would
        // overlap until then.
        old->hide();
        old->deleteLater();
    }
    auto* notice = new NoticeLabel(window);
    notice->show(text, milliseconds);
}

}  // namespace lirma
