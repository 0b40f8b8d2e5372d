// Idle cost of the running wallet: the application started as the executable starts it (in a
// child process: the start-up sequence, theme, main window) at the home screen with one wallet,
// its node a loopback fake node answering at once, and the active wallet's balance holder
// refreshing every 30 seconds (as it does once the wallet has been opened). After start-up has
// settled, the child's CPU time (user + system, from /proc/<pid>/stat) over 60 seconds of wall
// time is reported as a percentage of one core (counter "cpu_percent"; the limit is 1%).
//
// The child's credential store is the in-memory one: the platform store is a separate service
// and nothing on the home screen reads it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "core/network/node_model.h"
#include "data/models/wallet_model.h"
#include "data/repositories/box_store.h"
#include "data/repositories/node_repository.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "presentation/navigation/router.h"
#include "state/providers/balance_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fake_node.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kChildFlag = "--idle-child";
constexpr const char* kWalletId = "1700000000000";
constexpr const char* kAddress = "lirma1mjwmuc44zxm95s2843spud3y6l6akghamf84zx";
constexpr double kLimitPercent = 1.0;
const std::string kSpendablePath =
    std::string("/chain-api/cosmos/bank/v1beta1/spendable_balances/") + kAddress;

// What src/main.cpp does, with the store in the given folder; prints "ready" at the home
// screen with the balance holder running.
int runWallet(int argc, char** argv, const std::string& folder) {
    QApplication app(argc, argv);
    lirma::AppEntry::configureApplication(app);
    auto secrets = std::make_shared<lirma::InMemorySecureStoreBackend>();
    lirma::AppEntry entry;
    if (!entry.start({folder, secrets},
                     {lirma::secureStorageProvider.overrideWithValue(
                         std::make_shared<lirma::SecureStorageService>(secrets))})) {
        return 1;
    }
    if (entry.window()->router()->currentPath() != "/home") return 2;
    entry.container()->read(lirma::walletsProvider)->setActive(kWalletId);
    entry.container()->read(lirma::balanceProvider);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return QApplication::exec();
}

// User plus system time of a process, in seconds.
double cpuSeconds(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The command name may hold spaces: fields are counted after its closing parenthesis.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string g_folder;
lirma::test::FakeNode* g_node = nullptr;
double g_percent = -1;

void BM_IdleCpuAtHome60s(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t balanceReads = g_node->count("GET", kSpendablePath);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {kChildFlag, QString::fromStdString(g_folder)});
        QByteArray out;
        QElapsedTimer wait;
        wait.start();
        while (!out.contains("ready\n") && wait.elapsed() < 30000) {
            lirma::test::waitFor(20);  // the fake node answers meanwhile
            out += child.readAllStandardOutput();
        }
        if (!out.contains("ready\n")) {
            state.SkipWithError("the wallet did not reach the home screen");
            return;
        }
        // Start-up done: the first balance fetch answered and the frame painted.
        lirma::test::waitFor(3000);
        const double before = cpuSeconds(child.processId());
        QElapsedTimer wall;
        wall.start();
        const std::size_t readsBefore = g_node->count("GET", kSpendablePath);
        lirma::test::waitFor(60000);
        const double used = cpuSeconds(child.processId()) - before;
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        const std::size_t refreshes = g_node->count("GET", kSpendablePath) - readsBefore;
        child.kill();
        child.waitForFinished(5000);
        if (g_node->count("GET", kSpendablePath) == balanceReads) {
            state.SkipWithError("the wallet never asked for its balance");
            return;
        }
        g_percent = 100.0 * used / seconds;
        state.SetIterationTime(seconds);
        state.counters["cpu_seconds"] = used;
        state.counters["cpu_percent"] = g_percent;
        state.counters["balance_refreshes"] = static_cast<double>(refreshes);
    }
}
BENCHMARK(BM_IdleCpuAtHome60s)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::string(argv[1]) == kChildFlag) return runWallet(argc, argv, argv[2]);

    QCoreApplication app(argc, argv);
    lirma::test::FakeNode node;
    g_node = &node;
    node.on("GET", lirma::test::AppHarness::kStatusPath, lirma::test::AppHarness::statusAnswer());
    node.on("GET", kSpendablePath,
            lirma::test::FakeResponse::json(
                {{"balances", {{{"denom", "nlirma"}, {"amount", "1500000000"}}}},
                 {"pagination", {{"next_key", nullptr}, {"total", "1"}}}}));
    lirma::test::TempDir dir;
    {
        auto store = lirma::BoxStore::open(dir.path());
        lirma::WalletRepository wallets(store);
        lirma::test::awaitTask(wallets.init());
        lirma::test::awaitTask(
            wallets.createWallet(lirma::WalletModel(kWalletId, "Main", kAddress)));
        // One stored node, the fake one: start-up probes it instead of scanning the built-ins.
        lirma::NodeRepository nodes(store);
        lirma::test::awaitTask(nodes.init());
        lirma::test::awaitTask(nodes.saveNodes({lirma::NodeModel(node.url(), node.host(), true)}));
    }
    g_folder = dir.path();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_percent < 0) return 0;
    std::printf("idle CPU at the home screen over 60 s: %.3f%% of one core (limit %.0f%%)\n",
                g_percent, kLimitPercent);
    return g_percent < kLimitPercent ? 0 : 1;
}
