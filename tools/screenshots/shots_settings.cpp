/*
 * Registers screenshot scenes for the settings pages during static initialisation. Each scene
 * pairs a builder that makes a fresh harness with a step that drives it to the state to be shown.
 * The steps share push for navigation, and some then add a node or fill in a field.
 */
#include <QLineEdit>

#include "core/network/node_model.h"
#include "presentation/navigation/routes.h"
#include "state/providers/node_provider.h"
#include "support/app_harness.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::AppHarness;
using test::ScreenHarness;

std::unique_ptr<ScreenHarness> plain() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    return app;
}

// The flag is set before push starts the app, so the security page is built with it already true.
std::unique_ptr<ScreenHarness> withBiometrics() {
    auto app = std::make_unique<AppHarness>();
    app->addRoute(routes::home.pattern);
    app->biometrics().available = true;
    return app;
}

// Starts at home and pushes the route on top of it, then waits so that the page can settle before
// a scene touches its widgets.
void push(ScreenHarness& app, const RouteDef<NoArgs>& route) {
    app.start("/home");
    app.router().push(route);
    lirma::test::waitFor(100);
}

const bool registered = [] {
    addWith("settings", plain, [](ScreenHarness& app) { push(app, routes::settings); });
    addWith("settings-nodes", plain, [](ScreenHarness& app) {
        push(app, routes::settingsNodes);
        // A second, unreachable node shows the other markers and the delete controls.
        auto nodes = static_cast<AppHarness&>(app).container().read(nodesProvider);
        nodes->addNode(NodeModel("http://127.0.0.9:8000", "Backup Node", true));
        lirma::test::waitFor(50);
    });
    addWith("settings-nodes-add", plain, [](ScreenHarness& app) {
        push(app, routes::settingsNodes);
        app.click("addNodeTile");
        app.find<QLineEdit>("nodeUrlField")->setText("https://node.example.org:8000");
    });
    addWith("settings-security", withBiometrics,
            [](ScreenHarness& app) { push(app, routes::settingsSecurity); });
    return true;
}();

}  // namespace
}  // namespace lirma::shots
