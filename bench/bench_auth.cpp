// Cost of a PIN check against its floor: one bare PBKDF2-HMAC-SHA256 of 100000 rounds. Prints
// the ratio verifyPin / bare PBKDF2 of their CPU times after the two benchmarks.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QCoreApplication>
#include <iostream>
#include <map>

#include "core/bytes.h"
#include "data/services/auth_service.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "support/await_task.h"

namespace {

using namespace lirma;

void BM_BarePbkdf2(benchmark::State& state) {
    const std::string pin = "482916";
    Bytes salt(32, 7);
    // SHA-256 yields 32 bytes per block, so a 32-byte output needs one pass of the 100000 rounds.
    // Asking for 33 bytes would double the work and raise the floor.
    Bytes out(32);
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), salt.data(),
                          static_cast<int>(salt.size()), 100000, EVP_sha256(), 32, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BarePbkdf2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_VerifyPin(benchmark::State& state) {
    auto storage =
        std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStoreBackend>());
    AuthService auth(storage);
    // The PIN is stored before the loop, so creating it stays out of the measured time and each
    // iteration pays for one check.
    lirma::test::awaitTask(auth.createPin("482916"));
    for (auto _ : state) {
        bool ok = lirma::test::awaitTask(auth.verifyPin("482916"));
        if (!ok) state.SkipWithError("the right PIN did not verify");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_VerifyPin)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // CPU time: the machine may be shared, and both runs are pure computation.
            if (run.run_type == Run::RT_Iteration) {
                // The run type test leaves out aggregates such as mean or median. The adjusted
                // time is per iteration in the benchmark's unit, so both benchmarks must keep the
                // same unit for the ratio to mean anything. A later run under the same name
                // replaces the earlier one.
                times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto bare = reporter.times.find("BM_BarePbkdf2");
    auto verify = reporter.times.find("BM_VerifyPin");
    // A filter on the command line can leave either side out, and then no ratio is printed. With
    // 50 ms bare and 54 ms for verifyPin the line shows 1.08. The limit is only printed: the exit
    // code is 0 either way.
    if (bare != reporter.times.end() && verify != reporter.times.end() && bare->second > 0) {
        std::cout << "verifyPin / bare PBKDF2 (CPU time) = " << verify->second / bare->second
                  << " (limit 1.10)\n";
    }
    benchmark::Shutdown();
    return 0;
}
