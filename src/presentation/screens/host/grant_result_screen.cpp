/*
 * Turns the outcome of a grant into the options of the shared result view, with success choosing
 * between two headings, and lets showFlowResult put it on the page.
 */
#include "presentation/screens/host/grant_result_screen.h"

#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/tx_result_view.h"

namespace lirma {

GrantResultScreen::GrantResultScreen(ScreenEnv& env, bool success, const std::string& txhash,
                                     const std::string& error) {
    setObjectName("GrantResultScreen");
    TxResultView::Options o;
    o.success = success;
    o.heading = success ? tr("Permissions Granted!") : tr("Grant Failed");
    o.txhash = QString::fromStdString(txhash);
    o.error = QString::fromStdString(error);
    showFlowResult(this, env.router, "grantResult", o);
}

}  // namespace lirma
