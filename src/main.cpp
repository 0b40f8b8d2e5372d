#include <QApplication>

#include "app/app_entry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    lirma::AppEntry::configureApplication(app);

    lirma::AppEntry entry;
    if (!entry.start()) return 1;
    return QApplication::exec();
}
