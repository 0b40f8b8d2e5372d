// Key derivation and signing against the raw library calls that bound them from below. Each pair
// runs in the same process, with the repetitions of all benchmarks interleaved at random; the
// fastest repetition of each side is compared, by CPU time: the work is single-threaded and never
// waits, so CPU time is its cost without the time spent waiting for a core of a busy machine.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <secp256k1.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/tx_signer.h"

namespace {

const std::string kPhrase =
    "hamster diagram private dutch cause delay private meat slide toddler razor book happy fancy "
    "gospel tennis maple dilemma loan word shrug inflict delay length";

void BM_SeedFloor(benchmark::State& state) {
    static constexpr char kSalt[] = "mnemonic";
    std::array<unsigned char, 64> seed{};
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(kPhrase.data(), static_cast<int>(kPhrase.size()),
                          reinterpret_cast<const unsigned char*>(kSalt), sizeof(kSalt) - 1, 2048,
                          EVP_sha512(), static_cast<int>(seed.size()), seed.data());
        benchmark::DoNotOptimize(seed.data());
        benchmark::ClobberMemory();
    }
}

void BM_DerivePrivateKey(benchmark::State& state) {
    for (auto _ : state) {
        lirma::SecretBytes key = lirma::HDKeyService::derivePrivateKey(kPhrase);
        benchmark::DoNotOptimize(key.data());
        lirma::secureWipe(key);
    }
}

void BM_SignFloor(benchmark::State& state) {
    // One randomised context for the whole process, as the wallet keeps it.
    static secp256k1_context* const context = [] {
        secp256k1_context* ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        std::array<unsigned char, 32> seed{};
        if (RAND_bytes(seed.data(), static_cast<int>(seed.size())) != 1 ||
            secp256k1_context_randomize(ctx, seed.data()) != 1) {
            std::abort();
        }
        return ctx;
    }();
    const lirma::SecretBytes key = lirma::HDKeyService::derivePrivateKey(kPhrase);
    const lirma::Bytes hash = lirma::TxSigner::sha256Hash(lirma::toBytes(kPhrase));
    secp256k1_ecdsa_signature signature;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            secp256k1_ecdsa_sign(context, &signature, hash.data(), key.data(), nullptr, nullptr));
        benchmark::ClobberMemory();
    }
}

void BM_TxSignerSign(benchmark::State& state) {
    const lirma::SecretBytes key = lirma::HDKeyService::derivePrivateKey(kPhrase);
    const lirma::Bytes hash = lirma::TxSigner::sha256Hash(lirma::toBytes(kPhrase));
    for (auto _ : state) {
        lirma::Bytes signature = lirma::TxSigner::sign(hash, key);
        benchmark::DoNotOptimize(signature.data());
    }
}

constexpr int kRepetitions = 7;

BENCHMARK(BM_SeedFloor)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DerivePrivateKey)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignFloor)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TxSignerSign)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

// Console output as usual, plus the CPU time of the fastest repetition of every benchmark.
class FastestRunReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto [it, inserted] = fastest_.try_emplace(run.run_name.function_name,
                                                       std::numeric_limits<double>::infinity());
            it->second = std::min(it->second, run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double fastest(const std::string& name) const {
        const auto it = fastest_.find(name);
        return it == fastest_.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    }

private:
    std::map<std::string, double> fastest_;
};

}  // namespace

int main(int argc, char** argv) {
    // Interleaving spreads a burst of outside load over both sides of a pair.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("comparison", "fastest repetition of each side");
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    struct Pair {
        const char* subject;
        const char* floor;
        double limit;
    };
    bool within = true;
    for (const Pair& pair : {Pair{"BM_DerivePrivateKey", "BM_SeedFloor", 1.15},
                             Pair{"BM_TxSignerSign", "BM_SignFloor", 1.10}}) {
        const double ratio = reporter.fastest(pair.subject) / reporter.fastest(pair.floor);
        if (ratio != ratio) continue;  // filtered out
        const bool ok = ratio <= pair.limit;
        within = within && ok;
        std::printf("%s / %s = %.3f (limit %.2f) %s\n", pair.subject, pair.floor, ratio, pair.limit,
                    ok ? "ok" : "OVER");
    }
    return within ? 0 : 1;
}
