#include "presentation/screens/host/collateral_result_screen.h"

#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/tx_result_view.h"

namespace lirma {

CollateralResultScreen::CollateralResultScreen(ScreenEnv& env, bool success,
                                               const std::string& txhash, const std::string& error,
                                               bool isDeposit) {
    setObjectName("CollateralResultScreen");
    const QString word = isDeposit ? tr("Deposit") : tr("Withdrawal");
    TxResultView::Options o;
    o.success = success;
    o.heading = word + (success ? tr(" Successful!") : tr(" Failed"));
    o.txhash = QString::fromStdString(txhash);
    o.error = QString::fromStdString(error);
    showFlowResult(this, env.router, "collateralResult", o);
}

}  // namespace lirma
