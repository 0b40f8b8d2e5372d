#include <cstdlib>
#include <string>
#include <string_view>

#include "app/route_table.h"
#include "presentation/navigation/router.h"

using namespace lirma;

// Paths reach the router from links and from screens that build them out of node data. A path
// matches one route or none; the parameters of a match fill the route's pattern back into a
// path that matches the same route with the same parameters. Any pattern against any path
// (the first line against the rest) matches or not without failing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024) return 0;
    static const RouteTable table = appRouteTable();
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (const auto match = table.match(input)) {
        const std::string filled = fillPattern(*match->pattern, match->params);
        const auto again = table.match(filled);
        if (!again || *again->pattern != *match->pattern || again->params != match->params) {
            std::abort();
        }
    }

    const std::size_t newline = input.find('\n');
    if (newline != std::string_view::npos) {
        PathParams params;
        (void)matchPattern(input.substr(0, newline), input.substr(newline + 1), params);
    }
    return 0;
}
