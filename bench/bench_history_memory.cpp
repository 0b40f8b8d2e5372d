// Peak resident memory of showing a wallet whose history holds 450 entries (the most a history
// can hold), against a bare Qt Widgets window of the same size. Each side runs in a child
// process of its own, since peak memory is a per-process figure; the chain the wallet reads from
// runs in a third, so that only the wallet's own memory is counted.
//
//   bench_history_memory                      runs the children and reports the ratio
//   bench_history_memory --child=bare         the bare side; prints its peak RSS in KiB
//   bench_history_memory --child=chain        serves the chain; prints its port
//   bench_history_memory --child=wallet PORT  the wallet against that chain; prints its peak RSS

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "presentation/screens/home/tx_history_list.h"
#include "presentation/theme.h"
#include "support/app_harness.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1000;

long peakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(kWidth, kHeight);
    window.show();
    lirma::test::waitFor(300);
    window.grab();
    std::printf("%ld\n", peakRssKib());
    return 0;
}

const std::string kMe = "lirma13wm6a6sea08j7auq63wy42l8fsrwd9jkp4f3yx";
const std::string kOther = "lirma1mjwmuc44zxm95s2843spud3y6l6akghamf84zx";

// The node side, in a process of its own as on a real machine: a chain whose history for the
// wallet holds 450 entries. Prints its port, then serves until it is ended.
int runChain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lirma::test::SimulatedChain chain;
    lirma::test::SimAccount& account = chain.accountOf(kMe);
    account.balance = lirma::Amount("1500000000");
    // 50 per single search, 100 per double search: 450 distinct entries, the most there can be.
    int height = 100000;
    for (int i = 0; i < 50; ++i) {
        chain.pastSend(kMe, kOther, "1000", "memo", height--, i * 600);
        chain.pastSend(kOther, kMe, "2000", "", height--, i * 600);
        chain.pastVestingReward(kMe, "3000", i, height--, i * 600);
        chain.pastCollateral(true, kMe, "4000", height--);
        chain.pastCollateral(false, kMe, "5000", height--);
        chain.pastGrant(kMe, kOther, height--);
        chain.pastUnjail(kMe, "lirmavaloper1x", height--);
        chain.pastVote(kMe, "7", "VOTE_OPTION_YES", height--);
        chain.pastContractCall(kMe, kOther, "deposit", "6000", height--);
    }
    std::printf("%u\n", unsigned(chain.port()));
    std::fflush(stdout);
    return app.exec();
}

int runWallet(int argc, char** argv, std::uint16_t chainPort) {
    QApplication app(argc, argv);
    lirma::Theme::apply(app, false);
    lirma::test::AppHarness harness(
        lirma::test::AppHarness::ExternalNodes{{"127.0.0.1"}, chainPort});
    harness.addWallet("1700000000000", "Main", kMe);
    // The app's own main window (its menu bar, locks and watchers included), at the size of the
    // bare one.
    harness.startApp("/home");
    harness.window().resize(kWidth, kHeight);
    harness.router().go("/wallet/1700000000000");
    const bool loaded = lirma::test::waitUntil(
        [&] {
            auto* list = harness.find<lirma::TxHistoryList>("txHistoryList");
            return list && list->historyModel()->rowCount() == 450;
        },
        30000);
    if (!loaded) {
        std::fprintf(stderr, "history did not load\n");
        return 1;
    }
    // Scroll the whole page through the window, painting every screenful.
    auto* scroll = harness.find<QScrollArea>("refreshableList");
    QScrollBar* bar = scroll->verticalScrollBar();
    for (int y = 0; y <= bar->maximum(); y += kHeight / 2) {
        bar->setValue(y);
        harness.window().grab();
    }
    bar->setValue(bar->maximum());
    harness.window().grab();
    std::printf("%ld\n", peakRssKib());
    return 0;
}

long runChild(const char* self, const char* side, const QStringList& extra = {}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(self), QStringList{QString("--child=") + side} + extra);
    if (!child.waitForFinished(120000) || child.exitCode() != 0) return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

const char* gSelf = nullptr;

void BM_HistoryPeakMemory(benchmark::State& state) {
    long bare = 0, wallet = 0;
    for (auto _ : state) {
        bare = runChild(gSelf, "bare");
        QProcess chain;
        chain.start(QString::fromLocal8Bit(gSelf), {"--child=chain"});
        const bool serving = chain.waitForReadyRead(60000);
        const QByteArray port = chain.readLine().trimmed();
        if (serving && !port.isEmpty()) wallet = runChild(gSelf, "wallet", {QString(port)});
        chain.kill();
        chain.waitForFinished();
    }
    if (bare <= 0 || wallet <= 0) {
        state.SkipWithError("a child process failed");
        return;
    }
    state.counters["bare_window_kib"] = double(bare);
    state.counters["wallet_450_kib"] = double(wallet);
    state.counters["ratio"] = double(wallet) / double(bare);
}
BENCHMARK(BM_HistoryPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child=bare") == 0) return runBare(1, argv);
        if (std::strcmp(argv[i], "--child=chain") == 0) return runChain(1, argv);
        if (std::strcmp(argv[i], "--child=wallet") == 0 && i + 1 < argc) {
            return runWallet(1, argv, static_cast<std::uint16_t>(std::atoi(argv[i + 1])));
        }
    }
    gSelf = argv[0];
    {
        int qargc = 1;
        QCoreApplication core(qargc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
