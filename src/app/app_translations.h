#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace lirma {

// The wallet's texts in the user's language. The sources are English; a translation is loaded
// for the first of the user's preferred languages that has one with any text translated, unless
// English comes first, in which case nothing is loaded at all (an English start costs nothing).
// Qt's own texts (standard dialogs, context menus of fields) follow in the same language when the
// system has them.
//
//   AppTranslations::install(app, QLocale::system().uiLanguages());
class AppTranslations {
public:
    // Where the build embeds the compiled translations.
    static constexpr const char* kFolder = ":/i18n";

    // Installs the translators on `app` before the first window is built; returns the language
    // of the loaded translation ("de", "pt_BR"), or an empty string when none was loaded.
    // `uiLanguages` in order of preference as QLocale::uiLanguages gives them ("de-AT", "de").
    static QString install(QCoreApplication& app, const QStringList& uiLanguages,
                           const QString& folder = kFolder);
    // Removes and deletes what install() put on `app`.
    static void uninstall(QCoreApplication& app);
};

}  // namespace lirma
