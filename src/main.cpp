#include <QApplication>

#include "app/app_entry.h"
#include "app/theme.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("lirma-wallet");
    QApplication::setApplicationDisplayName("Lirma Wallet");
    lirma::Theme::apply(app);
    lirma::Theme::followSystem(app);

    lirma::AppEntry entry;
    if (!entry.start()) return 1;
    return QApplication::exec();
}
