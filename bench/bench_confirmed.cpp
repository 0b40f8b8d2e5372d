// Confirmed: from the press of the send confirmation's button (the biometric check approving at
// once) to the result screen saying "Confirmed in block N", against the chain model with a real
// chain's clock: accepted transactions wait in the mempool for the next block, which a timer
// ends every block time (LIRMA_BENCH_BLOCK_MS, default 1000 ms).
//
// The floor is the block itself: a press lands anywhere within a block time, and nothing can
// show "confirmed" before the block that includes the transaction is committed. What the wallet
// adds on top is its look-up by hash after the commit (it polls while something is pending) and
// the screen's update. The limit is one block time + 0.5 s for every press, the worst included:
// the figure printed is the worst press over that, with the median beside it, and the time from
// the block's commit to "confirmed" (the wallet's own part). Each press waits a random part of a
// block time first, so that presses land anywhere within a block.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench/bench_support.h"
#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "data/services/secure_storage_service.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "support/app_harness.h"
#include "support/await_task.h"

using namespace lirma;
using namespace lirma::test;

namespace {

constexpr int kIterations = 20;
constexpr double kSlackMs = 500;
constexpr const char* kWalletId = "1700000000000";

int blockMs() {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("LIRMA_BENCH_BLOCK_MS", &ok);
    return ok && value > 0 ? value : 1000;
}

using bench::median;

class ConfirmRig {
public:
    ConfirmRig() : phrase_(MnemonicService::generate()) {
        address_ = AddressService::fromMnemonic(phrase_);
        app_.addWallet(kWalletId, "Main", address_, phrase_);
        app_.setPin("246810");
        awaitTask(app_.storage().setBiometricEnabled(true));
        app_.biometrics().available = true;
        app_.biometrics().succeed = true;
        app_.setBalance(address_, Amount(1'000'000'000'000));
        app_.chain().instantBlocks = false;
        app_.start("/home");
        blocks_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&blocks_, &QTimer::timeout, [this] {
            app_.chain().produceBlock();
            lastBlock_.start();
        });
        blocks_.start(blockMs());
    }

    // Milliseconds from the press to "Confirmed in block N", and how much of it came after the
    // block's commit; nothing on a failure.
    std::optional<std::pair<double, double>> sendOnce() {
        app_.router().go(std::string(routes::home.pattern));
        app_.router().push(routes::sendConfirm, ConfirmSendArgs{recipient_, "1000"});
        QAbstractButton* confirm = nullptr;
        if (!lirma::test::waitUntil([&] {
                confirm = app_.find<QAbstractButton>("confirmButton");
                return confirm && confirm->isEnabled();
            })) {
            return std::nullopt;
        }
        // Presses land anywhere within a block time, as a user's do.
        lirma::test::waitFor(QRandomGenerator::global()->bounded(blockMs()));
        QElapsedTimer clock;
        clock.start();
        confirm->click();
        const bool confirmed = lirma::test::waitUntil(
            [&] { return app_.find<QLabel>("resultStatus") != nullptr; }, blockMs() * 3 + 5000);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const double afterBlock = static_cast<double>(lastBlock_.nsecsElapsed()) / 1e6;
        if (!confirmed) return std::nullopt;
        return std::make_pair(ms, afterBlock);
    }

private:
    AppHarness app_;
    std::string phrase_;
    std::string address_;
    std::string recipient_ = AddressService::fromMnemonic(MnemonicService::generate());
    QTimer blocks_;
    QElapsedTimer lastBlock_;
};

ConfirmRig* g_rig = nullptr;
std::vector<double> g_ms;
std::vector<double> g_afterBlock;

void BM_PressToConfirmed(benchmark::State& state) {
    for (auto _ : state) {
        const auto measured = g_rig->sendOnce();
        if (!measured) {
            state.SkipWithError("the transfer was not confirmed");
            return;
        }
        g_ms.push_back(measured->first);
        g_afterBlock.push_back(measured->second);
        state.SetIterationTime(measured->first / 1000.0);
    }
    state.counters["median_ms"] = median(g_ms);
    state.counters["worst_ms"] = *std::max_element(g_ms.begin(), g_ms.end());
    state.counters["after_block_ms"] = median(g_afterBlock);
    state.counters["block_ms"] = blockMs();
}
BENCHMARK(BM_PressToConfirmed)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConfirmRig rig;
    g_rig = &rig;
    // One transfer before measuring: fonts, screens and caches are warm.
    if (!rig.sendOnce()) {
        std::fputs("the warm-up transfer was not confirmed\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ms.empty()) return 1;
    const double worst = *std::max_element(g_ms.begin(), g_ms.end());
    const double limit = blockMs() + kSlackMs;
    std::printf(
        "confirmed: press -> \"Confirmed in block N\" worst %.1f ms, median %.1f ms; block time "
        "%d ms (the floor); worst / (block time + 0.5 s) = %.3f (limit 1.0); worst / block time "
        "= %.3f; block commit -> confirmed shown, median %.1f ms\n",
        worst, median(g_ms), blockMs(), worst / limit, worst / blockMs(), median(g_afterBlock));
    return worst <= limit ? 0 : 1;
}
