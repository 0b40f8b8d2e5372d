// Ready to sign: from the action of the send confirmation's button (the biometric check
// approving at once) to the broadcast request arriving at a node that answers everything at
// once. In between: the preference and biometric checks, the phrase read from the credential
// store, the account query, the key derivation, the encoding, the signature and the post.
//
// The app runs as the executable runs it (the entry routine and main window, a SQLite store in a
// temporary folder, an in-memory credential store); the node is a fake node on loopback served
// from a thread of its own, as a real node is served by another machine: the app's painting
// does not hold up the node's answers. Like a node behind a web server, it keeps the connection
// open between requests, and the wait for the arrival blocks on an event loop as the app's own
// loop does (a polling wait naps between the app's steps and counts its naps).
//
// The send keeps its order: no key exists before the account has answered. The floor is what
// that order cannot avoid, measured in the same run: one bare account query on a kept
// connection after the same pause as the send's press (a plain network manager's GET, answer
// awaited), one BIP-39 seed computation
// (OpenSSL's PKCS5_PBKDF2_HMAC, SHA-512, 2048 rounds), one secp256k1 signature (libsecp256k1),
// and one bare POST of the body the app posted, until it arrives at the node. Product and the
// floor's parts are measured alternately, iteration by iteration, so all see the same machine
// load; the floor is the sum of the parts' medians (a median of sums would let one part's
// outlier stand for the whole), and the ratio of the product's median to it is printed at the
// end (limit 1.3) with the parts. The counter
// "account_query_ms" is when the app's account query reached the node.
//
// The signed transaction is kept in the box store before its POST leaves (a durable SQLite
// write). Its cost is measured in the same run: every iteration also sends once with the
// broadcast service's ledger taken away (no record, no pending sequences), in turn before and
// after the one with it, and the median of the per-iteration ratios is printed (limit 1.05):
// each pair sees the same machine load, which on a shared machine moves more than the record
// costs. Every send waits, before the next measurement, until its record has settled. The node
// finds each transaction by its hash at once, so the records end at the tracker's first look and do
// not pile up.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <secp256k1.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "bench/bench_support.h"
#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/secp256k1_context.h"
#include "core/crypto/tx_signer.h"
#include "core/network/node_client.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "data/repositories/box_store.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "data/services/secure_storage_service.h"
#include "data/services/secure_store_backend.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "state/providers/auth_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fake_node.h"
#include "support/screen_harness.h"
#include "support/temp_dir.h"

using namespace lirma;
using namespace lirma::test;

namespace {

constexpr double kRatioLimit = 1.3;
constexpr double kRecordLimit = 1.05;
constexpr int kIterations = 40;
constexpr int kIdleMs = 100;  // the pause before each press
constexpr const char* kWalletId = "1700000000000";
const std::string kPhrase =
    "hamster diagram private dutch cause delay private meat slide toddler razor book happy fancy "
    "gospel tennis maple dilemma loan word shrug inflict delay length";
const std::string kRecipient = "lirma13wm6a6sea08j7auq63wy42l8fsrwd9jkp4f3yx";

using bench::median;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A fake node living on its own thread; `setup` scripts it there.
class ThreadedNode {
public:
    explicit ThreadedNode(const std::function<void(FakeNode&)>& setup) {
        thread_.start();
        anchor_ = new QObject;
        anchor_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            anchor_,
            [&] {
                node_ = new FakeNode;
                setup(*node_);
                host_ = node_->host();
                port_ = node_->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ThreadedNode() {
        QMetaObject::invokeMethod(
            anchor_,
            [this] {
                delete node_;
                delete anchor_;
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }
    std::string url() const { return "http://" + host_ + ":" + std::to_string(port_); }

private:
    QThread thread_;
    QObject* anchor_ = nullptr;
    FakeNode* node_ = nullptr;
    std::string host_;
    std::uint16_t port_ = 0;
};

class AppDriver : public ScreenHarness {
public:
    explicit AppDriver(AppEntry& entry) : entry_(entry) {}

protected:
    Router* activeRouter() const override { return entry_.window()->router(); }
    QMainWindow* activeWindow() const override { return entry_.window(); }

private:
    AppEntry& entry_;
};

// The running wallet at its send confirmation, over the threaded node.
class SendRig {
public:
    SendRig()
        : address_(AddressService::fromMnemonic(kPhrase)),
          node_([this](FakeNode& node) { script(node); }) {
        {
            auto store = BoxStore::open(dir_.path());
            WalletRepository wallets(store);
            awaitTask(wallets.init());
            awaitTask(wallets.createWallet(WalletModel(kWalletId, "Main", address_)));
        }
        auto secrets = std::make_shared<InMemorySecureStoreBackend>();
        auto storage = std::make_shared<SecureStorageService>(secrets);
        awaitTask(storage->saveMnemonic(kWalletId, kPhrase));
        awaitTask(storage->setBiometricEnabled(true));
        auto biometrics = std::make_shared<ScriptedBiometrics>();
        biometrics->available = true;
        biometrics->succeed = true;
        if (!entry_.start({dir_.path(), secrets},
                          {nodeManagerProvider.overrideWithValue(std::make_shared<NodeManager>(
                               std::vector<std::string>{node_.host()}, node_.port())),
                           secureStorageProvider.overrideWithValue(storage),
                           biometricServiceProvider.overrideWithValue(
                               std::static_pointer_cast<BiometricService>(biometrics))})) {
            std::abort();
        }
        driver_ = std::make_unique<AppDriver>(entry_);
        entry_.container()->read(walletsProvider)->setActive(kWalletId);
        lirma::test::waitUntil([&] {
            const auto active = entry_.container()->read(nodesProvider)->state().activeNode;
            return active && active->isHealthy();
        });
    }

    // Milliseconds from the confirm button's action to the broadcast's arrival; nothing on a
    // failure.
    std::optional<double> sendOnce() {
        driver_->router().go(std::string(routes::home.pattern));
        driver_->router().push(routes::sendConfirm, ConfirmSendArgs{kRecipient, "1000000000"});
        QAbstractButton* confirm = nullptr;
        if (!lirma::test::waitUntil([&] {
                confirm = driver_->find<QAbstractButton>("confirmButton");
                return confirm && confirm->isEnabled();
            })) {
            return std::nullopt;
        }
        // Nobody presses a button before it is drawn: the screen's first paint is not part of
        // the send.
        idle();
        queried_ = 0;
        arrived_ = 0;
        const std::int64_t start = nowNs();
        confirm->click();
        if (!waitForArrival()) return std::nullopt;
        lastQueryMs_ = static_cast<double>(queried_.load() - start) / 1e6;
        const double ms = static_cast<double>(arrived_.load() - start) / 1e6;
        // The send completes (its result shown, its record settled by the first look-up and the
        // views it changed read again) before anything else is measured.
        if (!lirma::test::waitUntil([&] { return driver_->path() == "/send/result"; })) {
            return std::nullopt;
        }
        auto tracker = entry_.container()->read(pendingTxTrackerProvider);
        if (!lirma::test::waitUntil([&] { return tracker->state().pending.empty(); })) {
            return std::nullopt;
        }
        lirma::test::waitFor(50);
        return ms;
    }

    double lastQueryMs() const { return lastQueryMs_; }

    // With the ledger (the app as it ships) or without it (nothing recorded before the POST).
    void setRecording(bool on) {
        auto* container = entry_.container();
        container->read(broadcastServiceProvider)
            ->setLedger(on ? std::static_pointer_cast<PendingLedger>(
                                 container->read(pendingTxTrackerProvider))
                           : nullptr);
    }

    // The pause before the send's press (and before the floor's query).
    void idle() { lirma::test::waitFor(kIdleMs); }

    // Blocks on an event loop until the broadcast has arrived (or 10 s have passed).
    bool waitForArrival() {
        QEventLoop loop;
        waitLoop_ = &loop;
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
        const bool arrived = arrived_.load() != 0 || loop.exec() == 0;
        waitLoop_ = nullptr;
        return arrived;
    }

    // The floor's network parts, on a bare network manager kept between calls (so its
    // connection is kept, as the app keeps its own), in milliseconds.
    // The account query: until its answer is in.
    double bareQuery() {
        QNetworkRequest request(QUrl(QString::fromStdString(
            node_.url() + "/chain-api/cosmos/auth/v1beta1/accounts/" + address_)));
        QElapsedTimer clock;
        clock.start();
        QNetworkReply* reply = bare_.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->readAll();
        reply->deleteLater();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    // The post of the app's last broadcast body: until it arrives at the node.
    std::optional<double> barePost() {
        QNetworkRequest request(
            QUrl(QString::fromStdString(node_.url() + "/chain-api/cosmos/tx/v1beta1/txs")));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
        arrived_ = 0;
        const std::int64_t start = nowNs();
        QNetworkReply* reply = bare_.post(request, lastBody_);
        const bool arrived = waitForArrival();
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();
        reply->deleteLater();
        if (!arrived) return std::nullopt;
        return static_cast<double>(arrived_.load() - start) / 1e6;
    }

private:
    void script(FakeNode& node) {
        node.setKeepAlive(true);
        node.on("GET", AppHarness::kStatusPath, AppHarness::statusAnswer());
        const Json account = {{"account",
                               {{"@type", "/cosmos.auth.v1beta1.BaseAccount"},
                                {"address", address_},
                                {"account_number", "7"},
                                {"sequence", "3"}}}};
        node.on("GET", "/chain-api/cosmos/auth/v1beta1/accounts/" + address_,
                [this, account](const RecordedRequest&) {
                    if (!queried_) queried_ = nowNs();
                    return FakeResponse::json(account);
                });
        node.on("POST", "/chain-api/cosmos/tx/v1beta1/txs", [this](const RecordedRequest& request) {
            if (!arrived_) {
                lastBody_ = QByteArray::fromStdString(request.body);
                arrived_ = nowNs();
                QMetaObject::invokeMethod(
                    qApp,
                    [this] {
                        if (waitLoop_) waitLoop_->quit();
                    },
                    Qt::QueuedConnection);
            }
            return FakeResponse::json(
                {{"tx_response", {{"code", 0}, {"txhash", txHashOf(request)}, {"raw_log", ""}}}});
        });
        // Every transaction is in a block by the time the wallet looks for it.
        node.setDefault([](const RecordedRequest& request) {
            const std::string prefix = "/chain-api/cosmos/tx/v1beta1/txs/";
            if (request.method == "GET" && request.path.rfind(prefix, 0) == 0) {
                return FakeResponse::json({{"tx_response",
                                            {{"code", 0},
                                             {"height", "5"},
                                             {"txhash", request.path.substr(prefix.size())},
                                             {"raw_log", ""}}}});
            }
            return FakeResponse::withStatus(404);
        });
    }

    std::string address_;
    TempDir dir_;
    std::atomic<std::int64_t> queried_{0};
    std::atomic<std::int64_t> arrived_{0};
    double lastQueryMs_ = 0;
    QEventLoop* waitLoop_ = nullptr;  // touched on the app's thread only
    QByteArray lastBody_;             // written on the node's thread before `arrived_`
    QNetworkAccessManager bare_;
    ThreadedNode node_;
    AppEntry entry_;
    std::unique_ptr<AppDriver> driver_;
};

// The floor's local part: one seed computation and one signature.
double seedAndSignature() {
    static const Bytes hash = TxSigner::sha256Hash(toBytes("sign document"));
    static const Bytes key =
        fromHex("2747c3267d691b3428c90317ab0b7d03d6205ff05f56c86c839b9fdefb9a758c");
    static constexpr char kSalt[] = "mnemonic";
    unsigned char seed[64];
    secp256k1_ecdsa_signature signature;
    QElapsedTimer clock;
    clock.start();
    PKCS5_PBKDF2_HMAC(kPhrase.data(), static_cast<int>(kPhrase.size()),
                      reinterpret_cast<const unsigned char*>(kSalt), sizeof(kSalt) - 1, 2048,
                      EVP_sha512(), sizeof(seed), seed);
    benchmark::DoNotOptimize(seed);
    secp256k1_ecdsa_sign(secp256k1Context(), &signature, hash.data(), key.data(), nullptr, nullptr);
    benchmark::DoNotOptimize(signature);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

SendRig* g_rig = nullptr;
std::vector<double> g_product;
std::vector<double> g_query;
std::vector<double> g_local;
std::vector<double> g_post;
std::vector<double> g_unrecorded;
std::vector<double> g_recordRatios;

double floorMs() { return median(g_query) + median(g_local) + median(g_post); }

void BM_ReadyToSign_Send(benchmark::State& state) {
    std::vector<double> queries;
    int iteration = 0;
    for (auto _ : state) {
        // The same send without the record, in turn before and after the one with it, so that
        // neither always comes first after the floor's requests.
        const bool recordedFirst = iteration++ % 2 == 0;
        std::optional<double> ms;
        std::optional<double> unrecorded;
        for (const bool recorded : {recordedFirst, !recordedFirst}) {
            g_rig->setRecording(recorded);
            (recorded ? ms : unrecorded) = g_rig->sendOnce();
        }
        g_rig->setRecording(true);
        if (!ms || !unrecorded) {
            state.SkipWithError("the transfer did not reach the node");
            return;
        }
        queries.push_back(g_rig->lastQueryMs());
        // The bare query after the same idle time as the send's press: a connection and a
        // node thread woken after a pause answer more slowly than right after a request, and the
        // floor must not be measured warm where the send is measured cold.
        g_rig->idle();
        const double query = g_rig->bareQuery();
        const double local = seedAndSignature();
        const std::optional<double> post = g_rig->barePost();
        if (!post) {
            state.SkipWithError("the bare post did not reach the node");
            return;
        }
        g_query.push_back(query);
        g_local.push_back(local);
        g_post.push_back(*post);
        g_product.push_back(*ms);
        g_unrecorded.push_back(*unrecorded);
        g_recordRatios.push_back(*ms / *unrecorded);
        state.SetIterationTime(*ms / 1000.0);
    }
    state.counters["product_ms"] = median(g_product);
    state.counters["floor_ms"] = floorMs();
    state.counters["account_query_ms"] = median(queries);
    state.counters["ratio"] = median(g_product) / floorMs();
    state.counters["unrecorded_ms"] = median(g_unrecorded);
    state.counters["record_ratio"] = median(g_recordRatios);
}
BENCHMARK(BM_ReadyToSign_Send)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppEntry::configureApplication(app);
    SendRig rig;
    g_rig = &rig;
    // One transfer before measuring: fonts, screens and caches are warm.
    if (!rig.sendOnce()) {
        std::fputs("the warm-up transfer did not reach the node\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_product.empty()) return 0;
    const double ratio = median(g_product) / floorMs();
    std::printf(
        "ready to sign: send confirm action -> broadcast arrival %.3f ms / floor %.3f ms = %.3f "
        "(limit %.1f)\n  floor parts (medians): bare account query %.3f ms, seed + signature "
        "%.3f ms, bare POST to arrival %.3f ms\n",
        median(g_product), floorMs(), ratio, kRatioLimit, median(g_query), median(g_local),
        median(g_post));
    const double recordRatio = median(g_recordRatios);
    std::printf(
        "pending record: with it %.3f ms, without it %.3f ms (medians); median of the paired "
        "ratios %.3f (limit %.2f)\n",
        median(g_product), median(g_unrecorded), recordRatio, kRecordLimit);
    return ratio <= kRatioLimit && recordRatio <= kRecordLimit ? 0 : 1;
}
