// Cold start to the first painted frame: the wallet with ten stored wallets (start-up sequence,
// theme, main window at the home screen) against a bare Qt Widgets window that paints one label.
// Each start is a fresh process (this program run again as a child), so loading, the
// application object, fonts and the first paint all count. Every iteration starts one of each,
// alternating which goes first, and the ratio of the medians is printed after the benchmark
// (counter "ratio"; the limit is 1.3).
//
// The child's secure store is the in-memory one: the platform credential store is a separate
// service whose answer time does not belong to the wallet.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "bench/bench_support.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "presentation/navigation/router.h"
#include "presentation/widgets/page_scaffold.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWallets = 10;
constexpr const char* kSamplePhrase =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon art";
constexpr const char* kChildFlag = "--startup-child";

// Reports a window's first frame once it is complete. It watches the window itself, not a widget
// in it, and is installed last: its report is queued before any work the app put off until that
// frame (the wallet's balance requests, the rows below the fold), which is not part of it.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Runs after the whole frame (every child and the flush) is done.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Lirma Wallet");
    auto* label = new QLabel("Lirma Wallet", &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(480, 820);
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

// What src/main.cpp does, with the store in the given folder.
int runWallet(int argc, char** argv, const std::string& folder) {
    QApplication app(argc, argv);
    lirma::AppEntry::configureApplication(app);
    lirma::AppEntry entry;
    FirstPaint probe;
    // Every wallet has its phrase, as a user's do: a wallet without one shows a note on its card.
    auto secrets = std::make_shared<lirma::InMemorySecureStoreBackend>();
    {
        lirma::SecureStorageService storage(secrets);
        for (int i = 0; i < kWallets; ++i) {
            lirma::test::awaitTask(
                storage.saveMnemonic(std::to_string(1700000000000 + i), kSamplePhrase));
        }
    }
    if (!entry.start({folder, secrets})) return 1;
    // The home screen is the window's current page, so the window's first frame shows it.
    lirma::PageScaffold* home = entry.window()->router()->currentPage();
    if (entry.window()->router()->currentPath() != "/home" || !home) return 2;
    entry.window()->installEventFilter(&probe);
    return QApplication::exec();
}

using lirma::bench::median;

struct Startups {
    std::string folder;
    std::vector<double> bare;
    std::vector<double> wallet;
};
Startups* g_run = nullptr;

// Milliseconds from launching the child until it reports its first frame; negative on failure.
double coldStart(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray out;
    while (!out.contains("painted\n")) {
        if (!child.waitForReadyRead(20000)) break;
        out += child.readAllStandardOutput();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(5000);
    return out.contains("painted\n") ? ms : -1;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    Startups& run = *g_run;
    const QString folder = QString::fromStdString(run.folder);
    bool walletFirst = false;
    for (auto _ : state) {
        double bare = 0;
        double wallet = 0;
        if (walletFirst) wallet = coldStart({kChildFlag, "wallet", folder});
        bare = coldStart({kChildFlag, "bare"});
        if (!walletFirst) wallet = coldStart({kChildFlag, "wallet", folder});
        walletFirst = !walletFirst;
        if (bare < 0 || wallet < 0) {
            state.SkipWithError("a child did not paint its first frame");
            return;
        }
        run.bare.push_back(bare);
        run.wallet.push_back(wallet);
        state.SetIterationTime(wallet / 1000);
    }
    state.counters["bare_ms"] = median(run.bare);
    state.counters["wallet_ms"] = median(run.wallet);
    state.counters["ratio"] = median(run.wallet) / median(run.bare);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::string(argv[1]) == kChildFlag) {
        const std::string kind = argv[2];
        if (kind == "bare") return runBare(argc, argv);
        if (kind == "wallet" && argc >= 4) return runWallet(argc, argv, argv[3]);
        return 3;
    }

    QCoreApplication app(argc, argv);
    lirma::test::TempDir dir;
    lirma::bench::storeWallets(dir.path(), kWallets);
    Startups run{dir.path(), {}, {}};
    g_run = &run;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!run.bare.empty()) {
        const double ratio = median(run.wallet) / median(run.bare);
        std::cout << "cold start to first frame, wallet home with " << kWallets
                  << " wallets / bare window with a label (median wall time) = " << ratio
                  << " (limit 1.3)\n";
    }
    benchmark::Shutdown();
    return 0;
}
