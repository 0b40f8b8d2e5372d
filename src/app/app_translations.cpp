#include "app/app_translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/log_categories.h"

static void registerTranslations() { Q_INIT_RESOURCE(translations); }

namespace lirma {

namespace {

constexpr const char* kTranslatorName = "lirmaTranslator";

// "de-AT" -> "de_AT", "de"; "zh-Hant-TW" -> "zh_Hant_TW", "zh_Hant", "zh".
QStringList candidates(const QString& uiLanguage) {
    QStringList parts = QString(uiLanguage).replace('-', '_').split('_', Qt::SkipEmptyParts);
    QStringList out;
    while (!parts.isEmpty()) {
        out << parts.join('_');
        parts.removeLast();
    }
    return out;
}

void installNamed(QTranslator* translator) {
    translator->setObjectName(kTranslatorName);
    QCoreApplication::installTranslator(translator);
}

}  // namespace

QString AppTranslations::install(QCoreApplication& app, const QStringList& uiLanguages,
                                 const QString& folder) {
    registerTranslations();
    for (const QString& uiLanguage : uiLanguages) {
        // The sources are English: a user who prefers it over any translation gets them as is.
        if (QLocale(uiLanguage).language() == QLocale::English) return {};
        for (const QString& language : candidates(uiLanguage)) {
            const QString file = folder + "/lirma_wallet_" + language + ".qm";
            if (!QFileInfo::exists(file)) continue;
            auto* translator = new QTranslator(&app);
            if (!translator->load(file)) {
                qCWarning(lcApp) << "cannot load the translation" << file;
                delete translator;
                continue;
            }
            // A language whose texts are all still to be translated is no translation: with
            // Qt's own texts alone the window would mix two languages.
            if (translator->isEmpty()) {
                delete translator;
                continue;
            }
            installNamed(translator);
            // Qt's own texts in the same language, where the system has them (Debian:
            // qt6-translations-l10n); without them the standard dialogs stay in English.
            auto* qtTexts = new QTranslator(&app);
            if (qtTexts->load("qtbase_" + language,
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                installNamed(qtTexts);
            } else {
                delete qtTexts;
            }
            qCInfo(lcApp) << "texts in" << language;
            return language;
        }
    }
    return {};
}

void AppTranslations::uninstall(QCoreApplication& app) {
    for (QTranslator* translator :
         app.findChildren<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace lirma
