/*
 * Picks the headings for a deposit or a withdrawal and leaves the display of the outcome to
 * showFlowResult, fed with the state rebuilt from the route's arguments.
 */
#include "presentation/screens/host/collateral_result_screen.h"

#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/tx_result_view.h"
#include "presentation/screens/shared/tx_action_screen.h"

namespace lirma {

CollateralResultScreen::CollateralResultScreen(ScreenEnv& env, const CollateralResultArgs& args) {
    setObjectName("CollateralResultScreen");
    // One whole heading per case: a translation may order or inflect the words differently.
    const TxHeadings headings =
        args.isDeposit ? TxHeadings{tr("Deposit sent — waiting for the network to confirm"),
                                    tr("Deposit Successful!"), tr("Deposit Failed")}
                       : TxHeadings{tr("Withdrawal sent — waiting for the network to confirm"),
                                    tr("Withdrawal Successful!"), tr("Withdrawal Failed")};
    // The returned Subscription goes into a member so that following the transaction lasts beyond
    // the constructor.
    follow_ = showFlowResult(this, env, "collateralResult", txStateOf(args), headings);
}

}  // namespace lirma
