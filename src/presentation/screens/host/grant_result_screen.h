#pragma once

#include <string>

#include "presentation/widgets/page_scaffold.h"

namespace lirma {

struct ScreenEnv;

// The outcome of a grant. Done goes back to the hub, Retry to the address entry.
class GrantResultScreen : public PageScaffold {
    Q_OBJECT
public:
    GrantResultScreen(ScreenEnv& env, bool success, const std::string& txhash,
                      const std::string& error);
};

}  // namespace lirma
