#pragma once

class QWidget;

namespace lirma {

// Closes everything that floats above the page stack of `window`: dialogs (each ends as if
// cancelled, so a flow waiting on one ends as a cancel), bottom sheets and popup menus. The lock
// calls it so that nothing opened before it stays readable or usable above the PIN screen. A
// dialog with the property "keepOverLock" (a warning that neither shows a secret nor acts) stays.
void closeOverlays(QWidget* window);

}  // namespace lirma
