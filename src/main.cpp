#include <QApplication>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "app/single_instance.h"
#include "core/process_hardening.h"
#include "data/repositories/box_store.h"

int main(int argc, char** argv) {
    // Before anything holds a secret.
    lirma::hardenProcess();
    QApplication app(argc, argv);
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
