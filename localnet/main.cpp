// lirma-localnet: a local Lirma chain on loopback, for trying the wallet end to end.
//
//   lirma-localnet [--listen HOST:PORT]... [--block-time MS] [--state PATH] [--reset]
//   lirma-localnet fund ADDRESS AMOUNT_LRM [--listen HOST:PORT]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/crypto/address_service.h"
#include "core/errors.h"
#include "localnet/chain.h"
#include "localnet/genesis.h"
#include "localnet/http_server.h"
#include "localnet/state_file.h"

using namespace lirma;
using namespace lirma::localnet;

namespace {

// Shared by the fund command, which posts to it, and the servers, which compare the whole target
// with it: a query string would stop it matching.
constexpr const char* kFundPath = "/localnet/fund";

struct Endpoint {
    QString host;
    quint16 port = 0;
    QString text() const { return host + ':' + QString::number(port); }
};

void print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // Flushed at once so that the start-up text also appears when stdout is a pipe, since the
    // process then stays in its event loop.
    std::fflush(stdout);
}

void printError(const QString& text) {
    std::fputs(("lirma-localnet: " + text + '\n').toLocal8Bit().constData(), stderr);
}

std::optional<Endpoint> parseEndpoint(const QString& text) {
    const qsizetype colon = text.lastIndexOf(':');
    if (colon <= 0) return std::nullopt;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    const QString host = text.left(colon);
    if (!ok || port == 0 || port > 65535 || QHostAddress(host).isNull()) return std::nullopt;
    return Endpoint{host, static_cast<quint16>(port)};
}

std::vector<Endpoint> defaultEndpoints() {
    std::vector<Endpoint> endpoints;
    // Six loopback addresses share port 8000, so each stands for a separate node with its own
    // index in the handler below.
    for (int i = 1; i <= 6; ++i) endpoints.push_back({"127.0.0." + QString::number(i), 8000});
    return endpoints;
}

// The faucet over HTTP: {"address": "lirma1...", "amount_lrm": "12.5"}.
HttpReply fund(Chain& chain, const std::string& faucet, const HttpRequest& request) {
    // Wrong input and refusals by the chain share this shape, HTTP 400 with code 3; a wrong method
    // has its own answer.
    auto refuse = [](const std::string& message) {
        return HttpReply{400, {{"code", 3}, {"message", message}, {"details", Json::array()}}};
    };
    if (request.method != "POST") {
        return {405, {{"code", 12}, {"message", "use POST"}, {"details", Json::array()}}};
    }
    std::string address;
    std::string amountText;
    // Bad JSON, a missing key and a value of the wrong type all end in the same refusal. The
    // amount must be a string: {"amount_lrm": 12.5} fails in get, while "12.5" goes on to
    // parseLrm.
    try {
        // The body is an object of two strings: anything nested is refused before parsing.
        if (!jsonNestingWithin(request.body, 1)) throw LirmaException("nested");
        const Json body = Json::parse(request.body);
        address = body.at("address").get<std::string>();
        amountText = body.at("amount_lrm").get<std::string>();
    } catch (const std::exception&) {
        return refuse("expected {\"address\": ..., \"amount_lrm\": ...}");
    }
    if (!AddressService::validate(address)) return refuse("not a lirma address: " + address);
    Amount amount;
    try {
        amount = parseLrm(amountText);
    } catch (const LirmaException& error) {
        return refuse("not an amount of LRM: " + amountText);
    }
    if (amount <= 0) return refuse("the amount must be above zero");
    try {
        // The reference points at a transaction handed out by the chain, so its fields are copied
        // into the reply before anything else can change the chain.
        const IncludedTx& tx = chain.transfer(faucet, address, amount);
        return {200, {{"txhash", tx.hash}, {"height", std::to_string(tx.height)}}};
    } catch (const LirmaException& error) {
        return refuse(error.message());
    }
}

int runFund(const QStringList& arguments, const QString& listen) {
    // The list still includes the word "fund" itself, hence three. Exit status 2 means wrong usage
    // and 1 a funding that failed.
    if (arguments.size() != 3) {
        printError("usage: lirma-localnet fund ADDRESS AMOUNT_LRM [--listen HOST:PORT]");
        return 2;
    }
    const auto endpoint = parseEndpoint(listen);
    if (!endpoint) {
        printError("not a HOST:PORT address: " + listen);
        return 2;
    }
    // The payment goes over HTTP to the running chain instead of into the state file, because the
    // serving process holds the live state in memory and would overwrite the file at its next
    // save.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl("http://" + endpoint->text() + kFundPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setTransferTimeout(10'000);
    const Json body = {{"address", arguments[1].toStdString()},
                       {"amount_lrm", arguments[2].toStdString()}};
    // Declared after the manager, so it is destroyed before the manager that is its parent and is
    // not deleted twice.
    std::unique_ptr<QNetworkReply> reply(
        network.post(request, QByteArray::fromStdString(body.dump())));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The finished signal also follows errors and the 10 second transfer timeout, so this wait
    // ends without an answer too.
    loop.exec();
    const QByteArray data = reply->read(64 * 1024);
    Json answer;
    // Text that is not JSON leaves answer null, and the error branch below then falls back on Qt's
    // own description.
    try {
        answer = Json::parse(data.begin(), data.end());
    } catch (const Json::exception&) {
    }
    // An HTTP status such as 400 counts as an error here, yet its body can be read, so the
    // server's message, for example "the amount must be above zero", replaces Qt's general one.
    if (reply->error() != QNetworkReply::NoError) {
        QString reason = reply->errorString();
        if (answer.is_object() && answer.contains("message") && answer["message"].is_string()) {
            reason = QString::fromStdString(answer["message"].get<std::string>());
        }
        printError("funding failed: " + reason);
        return 1;
    }
    // One arg call fills all three places in a single pass, so a "%1" inside the typed text is not
    // taken for a placeholder.
    print(QStringLiteral("Sent %1 LRM to %2 (transaction %3)\n")
              .arg(arguments[2], arguments[1],
                   QString::fromStdString(answer.value("txhash", std::string("?")))));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lirma-localnet");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "A local Lirma chain on loopback for trying the wallet.\n"
        "  lirma-localnet [options]                    serve the chain\n"
        "  lirma-localnet fund ADDRESS AMOUNT_LRM      pay LRM to an address from the faucet");
    parser.addHelpOption();
    const QCommandLineOption listenOption(
        "listen", "Serve on HOST:PORT (repeatable; default 127.0.0.1 to 127.0.0.6, port 8000).",
        "HOST:PORT");
    const QCommandLineOption blockOption("block-time", "Milliseconds between blocks (1000).", "MS",
                                         "1000");
    const QCommandLineOption stateOption("state", "The state file.", "PATH");
    const QCommandLineOption resetOption("reset", "Start again from genesis.");
    parser.addOptions({listenOption, blockOption, stateOption, resetOption});
    parser.addPositionalArgument("command", "Nothing to serve, or fund.", "[fund ...]");
    // Prints the help or reports an unknown option and ends the process itself, so what follows
    // sees only options that parsed.
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        if (positional.front() != "fund") {
            printError("unknown command " + positional.front() + " (try --help)");
            return 2;
        }
        const QStringList listens = parser.values(listenOption);
        // Only the first --listen value is used, as the server to pay through. This returns before
        // a chain is built or a state file touched.
        return runFund(positional, listens.isEmpty() ? "127.0.0.1:8000" : listens.front());
    }

    std::vector<Endpoint> endpoints;
    for (const QString& text : parser.values(listenOption)) {
        const auto endpoint = parseEndpoint(text);
        if (!endpoint) {
            printError("not a HOST:PORT address: " + text);
            return 2;
        }
        endpoints.push_back(*endpoint);
    }
    if (endpoints.empty()) endpoints = defaultEndpoints();
    bool blockOk = false;
    const int blockTimeMs = parser.value(blockOption).toInt(&blockOk);
    // Text that is not a number, zero and negative values all stop here, before the value becomes
    // the timer's interval.
    if (!blockOk || blockTimeMs < 10) {
        printError("--block-time needs a number of milliseconds (at least 10)");
        return 2;
    }
    const QString statePath =
        parser.isSet(stateOption)
            ? parser.value(stateOption)
            : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  "/lirma-localnet/state.json";

    // Kept in the order of endpoints, the same order that gives each server the index it passes to
    // the chain.
    std::vector<std::string> participantUrls;
    for (const Endpoint& endpoint : endpoints) {
        participantUrls.push_back("http://" + endpoint.text().toStdString());
    }

    // Declared before the servers and the timer, whose lambdas hold references to it, so it is
    // destroyed after them. The same goes for addresses.
    Chain chain;
    chain.instantBlocks = false;
    const GenesisAddresses addresses = genesisAddresses();
    // A file that exists but cannot be loaded is not replaced by a fresh genesis: the run ends
    // with status 1 and a hint at --reset.
    const bool fromGenesis = parser.isSet(resetOption) || !QFile::exists(statePath);
    try {
        if (fromGenesis) {
            applyGenesis(chain, participantUrls);
            saveState(chain, statePath);
        } else {
            loadState(chain, statePath);
            // The saved list may name the endpoints of an earlier run, so this run's --listen
            // values replace it after loading.
            chain.setParticipantUrls(participantUrls);
        }
    } catch (const LirmaException& error) {
        printError(QString::fromStdString(error.message()) +
                   (fromGenesis ? QString() : "\n  (start with --reset to begin from genesis)"));
        return 1;
    }

    // A failed save is reported and not thrown: it is called from a timer and from request
    // handlers, and the chain can go on from memory.
    auto save = [&chain, statePath] {
        try {
            saveState(chain, statePath);
        } catch (const LirmaException& error) {
            printError(QString::fromStdString(error.message()));
        }
    };
    std::vector<std::unique_ptr<HttpServer>> servers;
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        // The index is captured by value, since the loop variable is gone by the time requests
        // arrive; it tells the chain which node was asked.
        auto server =
            std::make_unique<HttpServer>([&chain, &addresses, save, i](const HttpRequest& request) {
                if (request.target == kFundPath) {
                    HttpReply reply = fund(chain, addresses.faucet, request);
                    // A 200 is the one answer that follows a transfer, so refusals cause no write.
                    // Requests passed to the chain below are not saved here; the next funding or
                    // the block timer writes the state.
                    if (reply.status == 200) save();
                    return reply;
                }
                const ChainAnswer answer =
                    chain.handle(i, request.method, request.target, request.body);
                return HttpReply{answer.status, answer.body};
            });
        // One address that cannot be bound ends the whole run, because the participant list
        // already names them all.
        if (!server->listen(QHostAddress(endpoints[i].host), endpoints[i].port)) {
            printError("cannot listen on " + endpoints[i].text() + ": " + server->errorString() +
                       " (is another chain already running there?)");
            return 1;
        }
        servers.push_back(std::move(server));
    }

    // The timer and the servers share this thread's event loop, so a block and a request never run
    // at the same time and the chain needs no lock.
    QTimer blocks;
    blocks.setInterval(blockTimeMs);
    QObject::connect(&blocks, &QTimer::timeout, [&chain, save] {
        // The file is rewritten only for ticks on which produceBlock returns true.
        if (chain.produceBlock()) save();
    });
    blocks.start();

    QStringList urls;
    for (const Endpoint& endpoint : endpoints) urls << "http://" + endpoint.text();
    // The first three arg calls fill %1 to %3 in turn. The rest go in one call, so a percent sign
    // in the state path is not read as a placeholder.
    print(QStringLiteral("Lirma local chain \"%1\" at height %2, a block every %3 ms\n"
                         "  nodes:  %4\n"
                         "  state:  %5%6\n\n"
                         "Demo wallet (public test phrase — never use it for real funds):\n"
                         "  %7\n"
                         "  address %8, validator %9 (jailed)\n\n"
                         "Fund another wallet:  lirma-localnet fund ADDRESS AMOUNT_LRM\n")
              .arg(Chain::kChainId)
              .arg(chain.height())
              .arg(blockTimeMs)
              .arg(urls.join(' '), statePath, fromGenesis ? " (new, from genesis)" : "",
                   QString::fromStdString(kDemoPhrase), QString::fromStdString(addresses.demo),
                   QString::fromStdString(addresses.demoValoper)));
    return app.exec();
}
