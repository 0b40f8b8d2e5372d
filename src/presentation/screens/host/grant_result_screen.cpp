/*
 * Titles and fills the result page by handing the transaction state taken from the arguments, with
 * its three headings, to showFlowResult, and keeps the returned subscription for the life of the
 * screen.
 */
#include "presentation/screens/host/grant_result_screen.h"

#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/tx_result_view.h"
#include "presentation/screens/shared/tx_action_screen.h"

namespace lirma {

GrantResultScreen::GrantResultScreen(ScreenEnv& env, const GrantResultArgs& args) {
    setObjectName("GrantResultScreen");
    const TxHeadings headings{tr("Grant sent — waiting for the network to confirm"),
                              tr("Permissions Granted!"), tr("Grant Failed")};
    follow_ = showFlowResult(this, env, "grantResult", txStateOf(args), headings);
}

}  // namespace lirma
