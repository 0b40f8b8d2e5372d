#include "presentation/navigation/screen_env.h"

#include <QDesktopServices>

#include "core/config/deployment_settings.h"

namespace lirma {

void ScreenEnv::openWebPage(const QString& path) const {
    QUrl url;
    url.setScheme("https");
    url.setHost(QString::fromUtf8(deployment::kWebsiteHost.data(),
                                  qsizetype(deployment::kWebsiteHost.size())));
    url.setPath(path);
    if (openUrl) {
        openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace lirma
