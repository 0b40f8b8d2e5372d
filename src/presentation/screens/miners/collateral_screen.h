#pragma once

#include <QString>

#include <optional>
#include <string>

#include "core/config/constants.h"
#include "presentation/widgets/amount_input.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace lirma {

struct ScreenEnv;
class RefreshableList;
class Spinner;

// The active wallet's collateral, what is unbonding, and the way to deposit or withdraw.
class CollateralScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit CollateralScreen(ScreenEnv& env);
    void pageShown() override;

private:
    // Follows the active wallet: the figures shown are always those of its address.
    void follow(const std::string& address);
    void load();
    void showState();

    ScreenEnv& env_;
    std::string address_;
    RefreshableList* list_;
    QLabel* figure_;
    Spinner* figureSpinner_;
    QPushButton* deposit_;
    QPushButton* withdraw_;
    QWidget* unbonding_;
    QVBoxLayout* unbondingLayout_;
    QWidget* empty_;
    bool loadedOnce_ = false;
    Subscription walletSub_;
    Subscription sub_;
};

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
