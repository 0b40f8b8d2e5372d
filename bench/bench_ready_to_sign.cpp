// Ready to sign: from the action of a transaction's confirm button (the governance vote, with
// the biometric check approving at once) to the broadcast request arriving at a loopback node
// that answers everything at once. In between: the preference and biometric checks, the phrase
// read from the credential store, the account query, the key derivation, the encoding and the
// signature.
//
// Floor, measured in the same run: two bare BIP-39 seed computations (OpenSSL's
// PKCS5_PBKDF2_HMAC, SHA-512, 2048 rounds) plus one secp256k1 signature (libsecp256k1). The two
// are measured alternately, iteration by iteration, so both see the same machine load; the
// ratio of the medians is printed at the end (limit 1.3).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <secp256k1.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/secp256k1_context.h"
#include "core/crypto/tx_signer.h"
#include "core/network/node_client.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "data/services/secure_storage_service.h"
#include "state/providers/node_provider.h"
#include "state/providers/send_provider.h"
#include "support/app_harness.h"
#include "support/run_task.h"

using namespace lirma;
using namespace lirma::test;

namespace {

constexpr double kRatioLimit = 1.3;
constexpr int kIterations = 40;
const std::string kPhrase =
    "hamster diagram private dutch cause delay private meat slide toddler razor book happy fancy "
    "gospel tennis maple dilemma loan word shrug inflict delay length";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The wallet's vote screen over a fake node, ready for the next vote.
class VoteRig {
public:
    VoteRig() {
        address_ = AddressService::fromMnemonic(kPhrase);
        // The inclusion lookup after the broadcast is not part of the measurement: no wait.
        auto manager = app_.container().read(nodeManagerProvider);
        app_.container().addOverride(broadcastServiceProvider.overrideWith([manager](Ref&) {
            return std::shared_ptr<BroadcastService>(
                new BroadcastService(*manager, std::chrono::milliseconds(1)),
                [manager](BroadcastService* service) { delete service; });
        }));
        app_.addWallet("1700000000000", "Main", address_, kPhrase);
        app_.setPin("246810");
        runTask(app_.storage().setBiometricEnabled(true));
        app_.biometrics().available = true;
        app_.biometrics().succeed = true;

        FakeNode& node = app_.node();
        const Json account = {{"account",
                               {{"@type", "/cosmos.auth.v1beta1.BaseAccount"},
                                {"address", address_},
                                {"account_number", "7"},
                                {"sequence", "3"}}}};
        node.on("GET", "/chain-api/cosmos/auth/v1beta1/accounts/" + address_,
                [this, account](const RecordedRequest&) {
                    if (!queried_) queried_ = clock_.nsecsElapsed();
                    return FakeResponse::json(account);
                });
        const Json included = {
            {"tx_response", {{"code", 0}, {"txhash", "VOTED"}, {"raw_log", ""}}}};
        node.on("POST", "/chain-api/cosmos/tx/v1beta1/txs",
                [this, included](const RecordedRequest&) {
                    if (!arrived_) arrived_ = clock_.nsecsElapsed();
                    return FakeResponse::json(included);
                });
        node.on("GET", "/chain-api/cosmos/tx/v1beta1/txs/VOTED", FakeResponse::json(included));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        auto iso = [](const QDateTime& t) { return t.toString(Qt::ISODateWithMs).toStdString(); };
        node.on("GET", "/chain-api/cosmos/gov/v1/proposals/7",
                FakeResponse::json({{"proposal",
                                     {{"id", "7"},
                                      {"title", "Shorter epochs"},
                                      {"summary", "Halve the epoch length"},
                                      {"status", "PROPOSAL_STATUS_VOTING_PERIOD"},
                                      {"proposer", address_},
                                      {"voting_start_time", iso(now.addDays(-1))},
                                      {"voting_end_time", iso(now.addDays(2))},
                                      {"messages", Json::array()}}}}));
        app_.start("/miners/governance/7");
    }

    // Milliseconds from the confirm button's action to the broadcast's arrival; nothing on a
    // failure.
    std::optional<double> voteOnce() {
        app_.router().go("/miners/governance/7");
        QAbstractButton* option = nullptr;
        if (!app_.waitUntil([&] {
                return (option = app_.find<QAbstractButton>("voteOption_yes")) != nullptr;
            })) {
            return std::nullopt;
        }
        option->click();
        QAbstractButton* submit = nullptr;
        if (!app_.waitUntil([&] {
                submit = app_.find<QAbstractButton>("submitVoteButton");
                return submit && submit->isEnabled();
            })) {
            return std::nullopt;
        }
        app_.settle(5);
        arrived_.reset();
        queried_.reset();
        clock_.start();
        submit->click();
        if (!app_.waitUntil([&] { return arrived_.has_value(); })) return std::nullopt;
        const double ms = static_cast<double>(*arrived_) / 1e6;
        // The vote completes (and its result is shown) before the next one.
        if (!app_.waitUntil([&] { return app_.find("resultHeading") != nullptr; })) {
            return std::nullopt;
        }
        return ms;
    }

private:
    AppHarness app_;
    std::string address_;
    QElapsedTimer clock_;
    std::optional<qint64> arrived_;
    std::optional<qint64> queried_;

public:
    std::string nodeUrl() { return app_.node().url(); }
    const std::string& address() const { return address_; }
    // When the account query of the last vote arrived, in milliseconds after the action.
    double queriedMs() const { return queried_ ? static_cast<double>(*queried_) / 1e6 : 0.0; }
};

// The floor: what signing cannot avoid.
double floorOnce() {
    static const Bytes hash = TxSigner::sha256Hash(toBytes("sign document"));
    static const Bytes key =
        fromHex("2747c3267d691b3428c90317ab0b7d03d6205ff05f56c86c839b9fdefb9a758c");
    static constexpr char kSalt[] = "mnemonic";
    unsigned char seed[64];
    secp256k1_ecdsa_signature signature;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2; ++i) {
        PKCS5_PBKDF2_HMAC(kPhrase.data(), static_cast<int>(kPhrase.size()),
                          reinterpret_cast<const unsigned char*>(kSalt), sizeof(kSalt) - 1, 2048,
                          EVP_sha512(), sizeof(seed), seed);
        benchmark::DoNotOptimize(seed);
    }
    secp256k1_ecdsa_sign(secp256k1Context(), &signature, hash.data(), key.data(), nullptr, nullptr);
    benchmark::DoNotOptimize(signature);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

VoteRig* g_rig = nullptr;
std::vector<double> g_product;
std::vector<double> g_floor;
std::vector<double> g_query;

void BM_ReadyToSign_Vote(benchmark::State& state) {
    for (auto _ : state) {
        const double floorMs = floorOnce();
        const std::optional<double> ms = g_rig->voteOnce();
        if (!ms) {
            state.SkipWithError("the vote did not reach the node");
            return;
        }
        g_floor.push_back(floorMs);
        g_product.push_back(*ms);
        g_query.push_back(g_rig->queriedMs());
        state.SetIterationTime(*ms / 1000.0);
    }
    state.counters["product_ms"] = median(g_product);
    state.counters["floor_ms"] = median(g_floor);
    state.counters["account_query_ms"] = median(g_query);
    state.counters["ratio"] = median(g_product) / median(g_floor);
}
void BM_AccountQueryAlone(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        NodeClient client(g_rig->nodeUrl(), true);
        runTask(client.getAccountInfo(g_rig->address()));
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_AccountQueryAlone)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadyToSign_Vote)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VoteRig rig;
    g_rig = &rig;
    // One vote before measuring: connections, fonts and caches are warm.
    if (!rig.voteOnce()) {
        std::fputs("the warm-up vote did not reach the node\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_product.empty()) return 0;
    const double ratio = median(g_product) / median(g_floor);
    std::printf(
        "ready to sign: confirm action -> broadcast arrival %.3f ms / floor (2 x PBKDF2-SHA512 "
        "2048 + secp256k1 sign) %.3f ms = %.3f (limit %.1f)\n",
        median(g_product), median(g_floor), ratio, kRatioLimit);
    return ratio <= kRatioLimit ? 0 : 1;
}
