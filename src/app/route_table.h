#pragma once

#include "presentation/navigation/router.h"

namespace lirma {

// The app's routes in their declared order, each bound to the screen it builds.
RouteTable appRouteTable();

}  // namespace lirma
