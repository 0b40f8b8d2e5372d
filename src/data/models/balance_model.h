#pragma once

#include "config/constants.h"

namespace lirma {

// A wallet's balance in nlirma: what it can spend and what is still vesting.
struct BalanceModel {
    Amount spendable = 0;
    Amount vesting = 0;

    Amount total() const { return spendable + vesting; }
    static BalanceModel zero() { return {}; }
    bool operator==(const BalanceModel&) const = default;
};

}  // namespace lirma
