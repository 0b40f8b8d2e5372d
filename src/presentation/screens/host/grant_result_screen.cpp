#include "presentation/screens/host/grant_result_screen.h"

#include <QPointer>

#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/tx_result_view.h"
#include "presentation/screens/shared/tx_action_screen.h"

namespace lirma {

GrantResultScreen::GrantResultScreen(ScreenEnv& env, const GrantResultArgs& args) {
    setObjectName("GrantResultScreen");
    const TxHeadings headings{tr("Grant sent — waiting for the network to confirm"),
                              tr("Permissions Granted!"), tr("Grant Failed")};
    const TxActionState initial =
        txStateOf(args.success, args.pending, args.txhash, args.error, args.height);
    QPointer<TxResultView> view =
        showFlowResult(this, env.router, "grantResult", txResultOptions(initial, headings));
    follow_ = followTxOutcome(env, initial, [view, headings](const TxActionState& state) {
        if (view) view->setOutcome(txResultOptions(state, headings));
    });
}

}  // namespace lirma
