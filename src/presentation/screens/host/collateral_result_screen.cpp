/*
 * Fills a TxResultView::Options for a finished deposit or withdrawal and hands it to
 * showFlowResult together with the page and the router. The direction affects the heading alone;
 * the hash and the error text are passed on whatever the outcome.
 */
#include "presentation/screens/host/collateral_result_screen.h"

#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/tx_result_view.h"

namespace lirma {

CollateralResultScreen::CollateralResultScreen(ScreenEnv& env, bool success,
                                               const std::string& txhash, const std::string& error,
                                               bool isDeposit) {
    setObjectName("CollateralResultScreen");
    TxResultView::Options o;
    o.success = success;
    // One whole heading per case: a translation may order or inflect the words differently.
    if (isDeposit) {
        o.heading = success ? tr("Deposit Successful!") : tr("Deposit Failed");
    } else {
        o.heading = success ? tr("Withdrawal Successful!") : tr("Withdrawal Failed");
    }
    // Copied into QStrings here, so the options keep no reference to the arguments.
    o.txhash = QString::fromStdString(txhash);
    o.error = QString::fromStdString(error);
    showFlowResult(this, env.router, "collateralResult", o);
}

}  // namespace lirma
