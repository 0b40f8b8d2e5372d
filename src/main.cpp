#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

#include "app/app_entry.h"
#include "app/app_translations.h"
#include "app/command_line.h"
#include "app/lirma_wallet_app.h"
#include "app/single_instance.h"
#include "core/process_hardening.h"
#include "data/repositories/box_store.h"

namespace {

int finish(const lirma::CommandLineOutcome& outcome) {
    std::fputs(outcome.out.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.err.toLocal8Bit().constData(), stderr);
    return outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything holds a secret.
    lirma::hardenProcess();
    lirma::AppEntry::describeApplication();

    // --help and --version answer without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const auto early = lirma::readCommandLine(arguments, lirma::CommandLinePass::BeforeApplication);
    if (early.exit) {
        // Answered again in the user's language: a core application object, which needs no
        // display, carries the translator.
        QCoreApplication core(argc, argv);
        lirma::AppTranslations::install(core, QLocale::system().uiLanguages());
        lirma::AppEntry::describeApplication();
        return finish(lirma::readCommandLine(arguments, lirma::CommandLinePass::BeforeApplication));
    }

    QApplication app(argc, argv);
    const auto late =
        lirma::readCommandLine(QApplication::arguments(), lirma::CommandLinePass::AfterApplication);
    if (late.exit) return finish(late);
    lirma::AppEntry::configureApplication(app);

    // A second start brings the running wallet to the front and ends here.
    lirma::SingleInstance instance(QString::fromStdString(lirma::BoxStore::defaultFolder()));
    if (!instance.claim()) return 0;

    lirma::AppEntry entry;
    QObject::connect(&instance, &lirma::SingleInstance::activationRequested, &app,
                     [&entry] { lirma::SingleInstance::bringToFront(entry.window()); });
    if (!entry.start()) return 1;
    return QApplication::exec();
}
