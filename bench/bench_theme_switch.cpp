// A live switch between light and dark: the wallet at its home screen with ten stored wallets,
// then the time from asking for the other scheme until the window has painted in it (the style
// and palette replaced, every widget polished again, one full frame).
//
// The floor is the toolkit's own restyle of the same window: Qt's Fusion style installed again
// with the other scheme's palette, then the same events and frame. Every iteration does one of
// each; the ratio of the medians is printed after the benchmark (counter "ratio").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "bench/bench_support.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "presentation/theme.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWallets = 10;

lirma::AppEntry* g_entry = nullptr;

using lirma::bench::median;

// Milliseconds from `restyle` until the window has painted in it.
template <typename Restyle>
double paintedAfter(QWidget* window, Restyle restyle) {
    QElapsedTimer timer;
    timer.start();
    restyle();
    // The relayout and repaint the change asked for, done now.
    QCoreApplication::processEvents();
    window->repaint();
    return timer.nsecsElapsed() / 1e6;
}

// The other scheme's palette for Fusion: Fusion's own for light, its colours inverted for dark.
QPalette fusionPalette(bool dark) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion->standardPalette();
    if (!dark) return palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        const QColor c = palette.color(r);
        palette.setColor(r, QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()));
    }
    return palette;
}

std::vector<double> g_wallet, g_toolkit;

void BM_ThemeSwitch(benchmark::State& state) {
    QWidget* window = g_entry->window();
    bool dark = lirma::Theme::isDark();
    for (auto _ : state) {
        dark = !dark;
        const double fusion = paintedAfter(window, [dark] {
            qApp->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            qApp->setPalette(fusionPalette(dark));
        });
        const double wallet = paintedAfter(window, [dark] { lirma::Theme::apply(*qApp, dark); });
        g_toolkit.push_back(fusion);
        g_wallet.push_back(wallet);
        state.SetIterationTime(wallet / 1000);
    }
    state.counters["ratio"] = median(g_wallet) / median(g_toolkit);
}
BENCHMARK(BM_ThemeSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lirma::AppEntry::configureApplication(app);
    lirma::test::TempDir dir;
    lirma::bench::storeWallets(dir.path(), kWallets);
    lirma::AppEntry entry;
    if (!entry.start({dir.path(), std::make_shared<lirma::InMemorySecureStoreBackend>()})) {
        return 1;
    }
    entry.window()->show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    g_entry = &entry;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!g_wallet.empty()) {
        std::cout << "theme switch, wallet " << median(g_wallet) << " ms / toolkit restyle "
                  << median(g_toolkit)
                  << " ms (median wall time) = " << median(g_wallet) / median(g_toolkit) << "\n";
    }
    return 0;
}
