#pragma once

#include "presentation/navigation/routes.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

namespace lirma {

struct ScreenEnv;

// The outcome of a grant, followed to its block. Done goes back to the hub, Retry (after a
// certain failure only) to the address entry.
class GrantResultScreen : public PageScaffold {
    Q_OBJECT
public:
    GrantResultScreen(ScreenEnv& env, const GrantResultArgs& args);

private:
    Subscription follow_;
};

}  // namespace lirma
