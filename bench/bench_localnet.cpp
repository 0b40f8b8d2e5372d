// The local chain under a loopback client: 1,000 status requests and 100 broadcasts.
//
// The client is the wallet's own NodeClient (Qt's HTTP stack, connections kept open). The floor
// of the status requests is the same client against a bare QTcpServer that answers every request
// with the same status bytes, prepared once, measured in the same run: "ratio_to_floor" is the
// local chain's time over that floor. Broadcasts are 100 signed transfers from the demo account
// with blocks every 100 ms; each is posted, then looked up every 5 ms until it is included:
// "inclusion_ms" is the mean time from posting to the first lookup that finds it. Each transfer
// is posted just after the previous one was included, that is just after a block, so each waits
// about one whole block interval: the floor of "inclusion_ms" is "block_ms".

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "core/crypto/hd_key_service.h"
#include "core/network/node_client.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/tx_builder.h"
#include "localnet/chain.h"
#include "localnet/genesis.h"
#include "localnet/http_server.h"
#include "support/await_task.h"

using namespace lirma;
using namespace lirma::localnet;
using lirma::test::awaitTask;
using namespace std::chrono_literals;

namespace {

constexpr int kStatusRequests = 1000;
constexpr int kBroadcasts = 100;
constexpr int kBlockMs = 100;

struct LocalChain {
    Chain chain;
    HttpServer server{[this](const HttpRequest& r) {
        const ChainAnswer answer = chain.handle(0, r.method, r.target, r.body);
        return HttpReply{answer.status, answer.body};
    }};
    LocalChain() {
        applyGenesis(chain, {});
        chain.instantBlocks = false;
        server.listen(QHostAddress("127.0.0.1"), 0);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server.port()); }
};

// The toolkit's floor: every request on a connection is answered with the same prepared bytes.
class CannedServer : public QTcpServer {
public:
    explicit CannedServer(const QByteArray& body) {
        reply_ = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    buffers_[socket] += socket->readAll();
                    qsizetype end;
                    while ((end = buffers_[socket].indexOf("\r\n\r\n")) >= 0) {
                        buffers_[socket].remove(0, end + 4);
                        socket->write(reply_);
                    }
                });
            }
        });
        listen(QHostAddress("127.0.0.1"), 0);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(serverPort()); }

private:
    QByteArray reply_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

double statusRequestsMs(const std::string& url) {
    NodeClient client(url, true);
    awaitTask(client.getNodeStatus());  // the connection is open before the clock starts
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kStatusRequests; ++i) awaitTask(client.getNodeStatus());
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void BM_LocalChainStatusRequests(benchmark::State& state) {
    LocalChain local;
    CannedServer canned(QByteArray::fromStdString(
        local.chain.handle(0, "GET", "/chain-rpc/status", "").body.dump()));
    double chainMs = 0;
    double floorMs = 0;
    for (auto _ : state) {
        // Alternating, so a busy moment of the machine weighs on both alike.
        floorMs += statusRequestsMs(canned.url());
        const double ms = statusRequestsMs(local.url());
        chainMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["requests_per_s"] = kStatusRequests / (chainMs / n / 1000.0);
    state.counters["floor_requests_per_s"] = kStatusRequests / (floorMs / n / 1000.0);
    state.counters["ratio_to_floor"] = chainMs / floorMs;
}

void BM_LocalChainBroadcastToInclusion(benchmark::State& state) {
    const GenesisAddresses addresses = genesisAddresses();
    const auto key = HDKeyService::derivePrivateKey(kDemoPhrase);
    const Bytes publicKey = HDKeyService::derivePublicKey(kDemoPhrase);
    double inclusionMs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LocalChain local;
        const Account& demo = local.chain.account(addresses.demo);
        std::vector<std::string> signed_;
        for (int i = 0; i < kBroadcasts; ++i) {
            const MsgSend send(addresses.demo, addresses.faucet, "nlirma", "1000");
            signed_.push_back(TxBuilder::buildAndSign(demo.accountNumber, send, key, publicKey,
                                                      demo.sequence + i));
        }
        QTimer blocks;
        QObject::connect(&blocks, &QTimer::timeout, [&local] { local.chain.produceBlock(); });
        blocks.start(kBlockMs);
        NodeClient client(local.url(), true);
        state.ResumeTiming();

        QElapsedTimer total;
        total.start();
        for (const std::string& tx : signed_) {
            QElapsedTimer clock;
            clock.start();
            const BroadcastResult result = awaitTask(client.broadcastTx(tx));
            if (result.code != 0) {
                state.SkipWithError(result.rawLog.c_str());
                return;
            }
            while (!awaitTask(client.getTxByHash(result.txhash))) {
                QEventLoop nap;
                QTimer::singleShot(5, &nap, &QEventLoop::quit);
                nap.exec();
            }
            inclusionMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        totalMs += static_cast<double>(total.nsecsElapsed()) / 1e6;
    }
    const double broadcasts = static_cast<double>(state.iterations()) * kBroadcasts;
    state.counters["inclusion_ms"] = inclusionMs / broadcasts;
    state.counters["block_ms"] = kBlockMs;
    state.counters["broadcasts_per_s"] = broadcasts / (totalMs / 1000.0);
}

BENCHMARK(BM_LocalChainStatusRequests)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalChainBroadcastToInclusion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
