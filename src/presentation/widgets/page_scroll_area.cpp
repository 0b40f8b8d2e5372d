#include "presentation/widgets/page_scroll_area.h"

#include <QFocusEvent>

namespace lirma {

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
}

// Nothing on screen shows this widget's focus, so a change of it changes no pixel: the events
// are taken without the repaint QWidget would schedule.
void PageScrollArea::focusInEvent(QFocusEvent* event) { event->accept(); }

void PageScrollArea::focusOutEvent(QFocusEvent* event) { event->accept(); }

}  // namespace lirma
