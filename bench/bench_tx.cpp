// Signing a 27-grant transaction should cost little more than the signature itself: the
// protobuf encoding, hashing and base64 around it must stay small next to the elliptic-curve work.
#include <benchmark/benchmark.h>
#include <secp256k1.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "best_cpu_reporter.h"
#include "core/bytes.h"
#include "core/crypto/secp256k1_context.h"
#include "core/crypto/tx_signer.h"
#include "core/transaction/msg_grant.h"
#include "core/transaction/tx_builder.h"

using namespace lirma;

namespace {

// The most that building and signing may cost, as a multiple of the bare signature: 1.5 leaves
// half a signature's time for everything around it.
constexpr double kRatioLimit = 1.5;

// Decoded on the first call and kept, so calls inside the timed loops return the same object
// without reading the hex again.
const Bytes& privateKey() {
    static const Bytes key =
        fromHex("2747c3267d691b3428c90317ab0b7d03d6205ff05f56c86c839b9fdefb9a758c");
    return key;
}

Bytes publicKey() {
    secp256k1_pubkey pubkey;
    if (secp256k1_ec_pubkey_create(secp256k1Context(), &pubkey, privateKey().data()) != 1) {
        std::abort();
    }
    // A compressed key takes 33 bytes; size goes in as the room available and comes back as the
    // length written.
    Bytes out(33);
    std::size_t size = out.size();
    secp256k1_ec_pubkey_serialize(secp256k1Context(), out.data(), &size, &pubkey,
                                  SECP256K1_EC_COMPRESSED);
    return out;
}

void signOnly(benchmark::State& state) {
    // Hashed before the loop, so that the timing covers the signature alone.
    const Bytes hash = TxSigner::sha256Hash(toBytes("sign document"));
    for (auto _ : state) benchmark::DoNotOptimize(TxSigner::sign(hash, privateKey()));
}

void buildAndSignMlOpsGrants(benchmark::State& state) {
    // The grants are made once, outside the timing; encoding them is part of each
    // buildAndSignMulti call and is measured.
    std::vector<std::shared_ptr<const TxMessage>> messages;
    for (auto& grant : buildMlOpsGrants("lirma1kawjfxqpg7cj59vm7c2ug7rd2mszrn9mzmljvd",
                                        "linns0uqmv59wa2gmipj2fryhyc348yk1uk1eh6ilrp6")) {
        messages.push_back(std::make_shared<MsgGrant>(std::move(grant)));
    }
    const Bytes key = publicKey();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TxBuilder::buildAndSignMulti(184467, messages, privateKey(), key, 300));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The names must equal those given to reporter.best below. Five repetitions give the reporter
    // several runs to take the fastest from.
    benchmark::RegisterBenchmark("TxSigner_sign", signOnly)->Repetitions(5);
    benchmark::RegisterBenchmark("TxBuilder_buildAndSignMulti_27_grants", buildAndSignMlOpsGrants)
        ->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    lirma::bench::BestCpuReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double sign = reporter.best("TxSigner_sign");
    const double build = reporter.best("TxBuilder_buildAndSignMulti_27_grants");
    if (sign <= 0.0 || build <= 0.0) return 0;  // a filter left one of them out
    const double ratio = build / sign;
    std::printf("ratio buildAndSignMulti(27 grants) / TxSigner::sign = %.3f (limit %.1f)\n", ratio,
                kRatioLimit);
    // The exit status carries the verdict: 40 us for signing and 50 us for building give 1.25 and
    // status 0, while 70 us give 1.75 and status 1.
    return ratio <= kRatioLimit ? 0 : 1;
}
