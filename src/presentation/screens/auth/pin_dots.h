#pragma once

#include <QPixmap>

namespace lirma {

// Six dots, the first `filled` in the primary colour and the others grey.
QPixmap pinDots(int filled, int count = 6);

}  // namespace lirma
