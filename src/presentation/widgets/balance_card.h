#pragma once

#include <QFrame>

#include "core/config/constants.h"

namespace lirma {

// The gradient card with "Total Balance" and, side by side, "Available" and "Vesting".
// Construct it from a balance record with `BalanceCard(b.spendable, b.vesting, showLrm)`.
class BalanceCard : public QFrame {
    Q_OBJECT
public:
    BalanceCard(const Amount& spendable, const Amount& vesting, bool showLrm,
                QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lirma
