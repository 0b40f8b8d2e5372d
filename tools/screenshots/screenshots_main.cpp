#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <cstdio>
#include <vector>

#include "presentation/theme.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {

namespace {

struct Entry {
    std::string name;
    Factory make;
    Setup setup;
};

std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

bool add(std::string name, Setup setup) {
    return addWith(
        std::move(name), [] { return std::make_unique<test::ScreenHarness>(); }, std::move(setup));
}

bool addWith(std::string name, Factory make, Setup setup) {
    registry().push_back({std::move(name), std::move(make), std::move(setup)});
    return true;
}

// The window as the user sees it: an open dialog is a window of its own, so it is drawn over
// the dimmed page, centred, the way the window system shows it.
QPixmap grabWithDialogs(QWidget& window) {
    QPixmap picture = window.grab();
    for (QDialog* dialog : window.findChildren<QDialog*>()) {
        if (!dialog->isVisible()) continue;
        QPainter p(&picture);
        p.fillRect(QRect(QPoint(0, 0), window.size()), QColor(0, 0, 0, 110));
        const QPixmap box = dialog->grab();
        QSize size = box.deviceIndependentSize().toSize();
        // A dialog wider than the window is a window of its own there; here it is scaled in.
        if (size.width() > window.width() - 16)
            size = size.scaled(window.width() - 16, window.height(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint((window.width() - size.width()) / 2,
                                  (window.height() - size.height()) / 2),
                           size),
                     box);
    }
    return picture;
}

}  // namespace lirma::shots

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("lirma-screenshots");
    const QString outDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outDir);
    int written = 0;
    for (const bool dark : {false, true}) {
        lirma::Theme::apply(app, dark);
        for (const auto& entry : lirma::shots::registry()) {
            auto harness = entry.make();
            entry.setup(*harness);
            lirma::test::waitFor(150);  // let asynchronous loads and layouts finish
            const QString file =
                QString("%1/%2-%3.png")
                    .arg(outDir, QString::fromStdString(entry.name), dark ? "dark" : "light");
            if (!lirma::shots::grabWithDialogs(harness->window()).save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(outDir));
    return 0;
}
