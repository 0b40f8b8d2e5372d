#pragma once

#include <QString>

#include <string>

#include "core/config/constants.h"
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

}  // namespace lirma
