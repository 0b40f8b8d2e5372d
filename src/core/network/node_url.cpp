/*
 * Judges node URLs by parsing the text with Qt in strict mode, so malformed input is rejected
 * instead of being repaired.
 */
#include "core/network/node_url.h"

#include <QString>
#include <QUrl>

namespace lirma {

namespace {

QUrl parsed(const std::string& url) { return QUrl(QString::fromStdString(url), QUrl::StrictMode); }

}  // namespace

bool isValidNodeUrl(const std::string& url) {
    const QUrl parsedUrl = parsed(url);
    if (!parsedUrl.isValid() || parsedUrl.host().isEmpty()) return false;
    if (parsedUrl.hasQuery() || parsedUrl.hasFragment()) return false;
    const QString scheme = parsedUrl.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isUnencryptedNodeUrl(const std::string& url) {
    return parsed(url).scheme() == QLatin1String("http");
}

}  // namespace lirma
