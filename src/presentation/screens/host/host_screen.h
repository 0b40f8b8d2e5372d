#pragma once

#include "presentation/widgets/page_scaffold.h"

namespace lirma {

struct ScreenEnv;

// The hub of the host tools: collateral, permission grant, unjail, governance and the tracker
// dashboard (opened in the browser).
class HostScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit HostScreen(ScreenEnv& env);

private:
    ScreenEnv& env_;
};

}  // namespace lirma
