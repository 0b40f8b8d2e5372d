#pragma once

#include <QLabel>

#include "core/config/constants.h"

namespace lirma {

// "1.50 LRM" or "1,500,000,000 nlirma" on one line.
class AmountDisplay : public QLabel {
    Q_OBJECT
public:
    AmountDisplay(const Amount& amountNlirma, bool showLrm, QWidget* parent = nullptr);
    AmountDisplay(const Amount& amountNlirma, bool showLrm, const QFont& font,
                  QWidget* parent = nullptr);

    static QString format(const Amount& amountNlirma, bool showLrm);
};

}  // namespace lirma
