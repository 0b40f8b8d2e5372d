/*
 * Collects the dialogs, sheets and menus found under a window and closes them kind by kind,
 * dialogs first.
 */
#include "presentation/widgets/overlays.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/dialogs.h"

namespace lirma {

void closeOverlays(QWidget* window) {
    if (!window) return;
    // Guarded: closing one may end a flow that deletes another.
    std::vector<QPointer<AppDialog>> dialogs;
    for (AppDialog* d : window->findChildren<AppDialog*>()) {
        if (!d->property("keepOverLock").toBool()) dialogs.emplace_back(d);
    }
    for (auto& d : dialogs) {
        if (d) d->cancel();
    }
    std::vector<QPointer<BottomSheet>> sheets;
    // Sheets are looked up only after the dialogs have been cancelled, so the search sees what
    // those flows left behind.
    for (BottomSheet* s : window->findChildren<BottomSheet*>()) sheets.emplace_back(s);
    for (auto& s : sheets) {
        if (s && !s->isHidden()) s->close();
    }
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (menu->isVisible()) menu->close();
    }
}

}  // namespace lirma
