/*
 * Builds web addresses from the deployment settings and hands them to the browser. A transaction
 * page passes through explorerTxUrl(), which gives an empty QUrl for anything it refuses, so
 * openExplorerTx() has one test to make; both kinds of page then leave through openInBrowser().
 */
#include "presentation/navigation/screen_env.h"

#include <QDesktopServices>
#include <algorithm>

#include "core/config/deployment_settings.h"

namespace lirma {

QString ScreenEnv::deploymentExplorerTxUrl() {
    return QString::fromUtf8(deployment::kExplorerTxUrl.data(),
                             qsizetype(deployment::kExplorerTxUrl.size()));
}

QUrl ScreenEnv::explorerTxUrl(const std::string& hash) const {
    static const QLatin1String kHashMark("{hash}");
    if (!explorerTxUrlTemplate.contains(kHashMark)) return {};
    const bool hex =
        hash.size() == 64 && std::all_of(hash.begin(), hash.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    // Checked before the text is put in: characters such as '/', '?' or '#' would change the
    // address, while 64 hex digits can only fill the mark. A 63-digit hash gives an empty result.
    if (!hex) return {};
    QString text = explorerTxUrlTemplate;
    text.replace(kHashMark, QString::fromLatin1(hash.data(), qsizetype(hash.size())));
    QUrl url(text, QUrl::StrictMode);
    // Only a web page: a template gone wrong must not start another program.
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") ||
        url.host().isEmpty())
        return {};
    return url;
}

bool ScreenEnv::openExplorerTx(const std::string& hash) const {
    const QUrl url = explorerTxUrl(hash);
    if (url.isEmpty()) return false;
    openInBrowser(url);
    return true;
}

void ScreenEnv::openInBrowser(const QUrl& url) const {
    if (openUrl) {
        openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void ScreenEnv::openWebPage(const QString& path) const {
    QUrl url;
    url.setScheme("https");
    url.setHost(QString::fromUtf8(deployment::kWebsiteHost.data(),
                                  qsizetype(deployment::kWebsiteHost.size())));
    // With a host set, QUrl needs a path that begins with '/'; otherwise the URL is invalid.
    url.setPath(path);
    openInBrowser(url);
}

}  // namespace lirma
