#include "app/route_table.h"

#include "app/routes.h"
#include "app/screen_env.h"

namespace lirma {

// One line per route, in the declared order of routes.h. A route without a line here cannot
// be navigated to yet.
RouteTable appRouteTable() {
    RouteTable t;
    return t;
}

}  // namespace lirma
