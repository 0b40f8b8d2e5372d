#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace lirma {

class Router;
class ProviderContainer;

// What every screen is built with: the router and the shared services of the app.
struct ScreenEnv {
    Router* router = nullptr;
    // The shared state: read providers with `env.container->read(walletsProvider)`.
    ProviderContainer* container = nullptr;
    // Opens a web page in the default browser; tests replace it.
    std::function<void(const QUrl&)> openUrl;

    // "https://" + the web-site host + path, e.g. "/terms/".
    void openWebPage(const QString& path) const;
};

}  // namespace lirma
