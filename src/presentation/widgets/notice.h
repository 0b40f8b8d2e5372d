#pragma once

#include <QString>

class QWidget;

namespace lirma {

// A transient notice at the bottom of the window that holds `anchor` (objectName
// "noticeLabel"); a new notice replaces the one showing.
void showNotice(QWidget* anchor, const QString& text, int milliseconds = 2000);

}  // namespace lirma
