/*
 * Places its child by hand instead of through a layout: the width is capped and centred, the
 * height is whatever the margins leave. Since no layout does it, size hints and layout requests
 * are passed on here, so that a surrounding layout learns of changes in the child.
 */
#include "presentation/widgets/responsive_center.h"

#include <QEvent>
#include <QLayout>

namespace lirma {

ResponsiveCenter::ResponsiveCenter(QWidget* child, int maxWidth, int margin, QWidget* parent)
    : QWidget(parent), child_(child), maxWidth_(maxWidth), margin_(margin) {
    child_->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ResponsiveCenter::setMaxWidth(int maxWidth) {
    maxWidth_ = maxWidth;
    updateGeometry();
    // The widget's own size may stay the same, so the child is placed again at once; the event is
    // not read, so null will do.
    resizeEvent(nullptr);
}

int ResponsiveCenter::childWidth(int width) const {
    // With a maximum of 600 and a margin of 24, a width of 800 gives 600 and a width of 400 gives
    // 352.
    return std::max(0, std::min(maxWidth_, width - 2 * margin_));
}

int ResponsiveCenter::heightForWidth(int width) const {
    int w = childWidth(width);
    int h = child_->hasHeightForWidth() ? child_->heightForWidth(w) : child_->sizeHint().height();
    h = std::max(h, child_->minimumSizeHint().height());
    return h + 2 * margin_;
}

QSize ResponsiveCenter::sizeHint() const {
    QSize hint = child_->sizeHint();
    return QSize(std::min(hint.width(), maxWidth_) + 2 * margin_,
                 heightForWidth(std::min(hint.width(), maxWidth_) + 2 * margin_));
}

QSize ResponsiveCenter::minimumSizeHint() const {
    QSize hint = child_->minimumSizeHint();
    return QSize(std::min(hint.width(), maxWidth_) + 2 * margin_, hint.height() + 2 * margin_);
}

void ResponsiveCenter::resizeEvent(QResizeEvent*) {
    int w = childWidth(width());
    int x = (width() - w) / 2;
    child_->setGeometry(x, margin_, w, std::max(0, height() - 2 * margin_));
}

bool ResponsiveCenter::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::event(event);
}

}  // namespace lirma
