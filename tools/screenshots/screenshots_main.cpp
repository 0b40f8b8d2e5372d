#include <QApplication>
#include <QDir>
#include <cstdio>
#include <vector>

#include "app/theme.h"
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
            harness->settle(150);  // let asynchronous loads and layouts finish
            const QString file =
                QString("%1/%2-%3.png")
                    .arg(outDir, QString::fromStdString(entry.name), dark ? "dark" : "light");
            if (!harness->window().grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(outDir));
    return 0;
}
