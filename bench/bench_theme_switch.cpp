// A live switch between light and dark: the wallet at its home screen with ten stored wallets,
// then the time from asking for the other scheme until the window has painted in it (the style
// and palette replaced, every widget polished again, one full frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "data/repositories/box_store.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "presentation/theme.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWallets = 10;

lirma::AppEntry* g_entry = nullptr;

void BM_ThemeSwitch(benchmark::State& state) {
    QWidget* window = g_entry->window();
    bool dark = lirma::Theme::isDark();
    for (auto _ : state) {
        dark = !dark;
        QElapsedTimer timer;
        timer.start();
        lirma::Theme::apply(*qApp, dark);
        // The relayout and repaint the change asked for, done now.
        QCoreApplication::processEvents();
        window->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_ThemeSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lirma::AppEntry::configureApplication(app);
    lirma::test::TempDir dir;
    {
        auto store = lirma::BoxStore::open(dir.path());
        lirma::WalletRepository wallets(store);
        lirma::test::awaitTask(wallets.init());
        for (int i = 0; i < kWallets; ++i) {
            lirma::test::awaitTask(wallets.createWallet(lirma::WalletModel(
                std::to_string(1700000000000 + i), "Wallet " + std::to_string(i + 1),
                "lirma1" + std::string(32, char('a' + i)) + "q8mz7e")));
        }
    }
    lirma::AppEntry entry;
    if (!entry.start({dir.path(), std::make_shared<lirma::InMemorySecureStoreBackend>()})) {
        return 1;
    }
    entry.window()->show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    g_entry = &entry;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
