#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <string>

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

    // A block explorer's page of one transaction, with "{hash}" where the hash goes; from the
    // deployment settings, empty when there is no explorer. Tests set their own.
    QString explorerTxUrlTemplate = deploymentExplorerTxUrl();

    // Opens `url` through `openUrl` when set, else in the desktop's browser.
    void openInBrowser(const QUrl& url) const;
    // "https://" + the web-site host + path, e.g. "/terms/".
    void openWebPage(const QString& path) const;
    // The explorer's page of the transaction `hash`; empty without an explorer, or when `hash`
    // (the node's text) is not 64 hexadecimal digits: it never steers where the browser goes.
    QUrl explorerTxUrl(const std::string& hash) const;
    // Opens that page; false when there is none.
    bool openExplorerTx(const std::string& hash) const;

    static QString deploymentExplorerTxUrl();
};

}  // namespace lirma
