#pragma once

#include <QString>

#include <optional>
#include <string>

#include "core/config/amount_reader.h"
#include "core/config/constants.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QLabel;

namespace lirma {

struct ScreenEnv;
class AmountInput;

// The amount check of a deposit or withdrawal; empty when the amount may go on. `spendable` is
// the wallet's available balance and `collateral` its current collateral, each when loaded: a
// withdrawal is not checked against a figure that is not this wallet's.
QString validateCollateralAmount(const QString& text, AmountUnit unit, bool isDeposit,
                                 const std::optional<Amount>& spendable,
                                 const std::optional<Amount>& collateral);

// How much to deposit or withdraw.
class CollateralAmountScreen : public PageScaffold {
    Q_OBJECT
public:
    CollateralAmountScreen(ScreenEnv& env, bool isDeposit);
    bool isDeposit() const { return isDeposit_; }

private:
    std::optional<Amount> spendable() const;
    std::optional<Amount> collateral() const;
    void follow(const std::string& address);
    void next();

    ScreenEnv& env_;
    bool isDeposit_;
    std::string address_;
    QLabel* current_ = nullptr;
    AmountInput* input_;
    Subscription walletSub_;
    Subscription sub_;
    Subscription balanceSub_;
};

}  // namespace lirma
