#pragma once

class QLayout;

namespace lirma {

// Empties a layout that is about to be filled again: every widget in it (and in layouts nested
// in it) is hidden at once and deleted later, because it may be the one whose signal led here.
void clearLayout(QLayout* layout);

}  // namespace lirma
