#pragma once

// A scripted chain node for tests, served over real HTTP on loopback.
//
// FakeNode listens on a 127.0.0.x address (any free port unless one is given) and answers each
// request from a script: a response per method and path, a sequence of responses, a handler
// function, or a default handler for everything else (404 with a node-style JSON error unless
// replaced). A response may have any status, any body (JSON or raw text), a delay, or never
// come at all (the connection is accepted, the request read, and nothing is ever sent back), or
// the connection may be dropped without an answer.
// Hostile answers too: a redirect, a body streamed in chunks without ever being held whole (as
// large as wanted, with or without announcing its length), and a body trickled a byte at a time.
// `refuse()` closes the listening socket, so further connections are refused. Every request is
// recorded with its method, its full path with query exactly as sent, its headers and its body.
//
//     lirma::test::FakeNode node;                       // http://127.0.0.1:<free port>
//     node.on("GET", "/chain-rpc/status", FakeResponse::json({{"result", {...}}}));
//     node.onSequence("GET", "/chain-api/cosmos/tx/v1beta1/txs/AB",
//                     {FakeResponse::withStatus(404), FakeResponse::json(found)});
//     node.setDefault([](const RecordedRequest& r) { return FakeResponse::withStatus(500); });
//     ... run the code under test against node.url() ...
//     EXPECT_EQ(node.requests().at(0).path, "/chain-rpc/status");
//
// Routes match the full path with query first, then the path without its query. A sequence
// answers its responses in order and repeats its last one.
//
// A script stands for a node's answers, not for a chain: where transactions must be checked,
// included and found, use the chain model (support/simulated_chain.h).
//
// Code that reaches nodes as "http://" + host + ":" + port (the node manager's built-in and
// discovered nodes) needs several nodes on one port: FakeNodeGroup starts nodes on 127.0.0.1,
// 127.0.0.2, ... sharing one free port.
//
// Every answer carries "Connection: close", so each request comes on its own connection. Nodes
// run on the test's Qt event loop: drive the code under test with awaitTask or waitUntil
// (support/await_task.h, support/event_wait.h), never with a blocking wait.

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json.h"

namespace lirma::test {

struct RecordedRequest {
    std::string method;                          // "GET", "POST"
    std::string path;                            // full path with query, byte for byte as sent
    std::map<std::string, std::string> headers;  // header names in lower case
    std::string body;

    // The body decoded as JSON; throws when it is not JSON.
    Json json() const;
};

struct FakeResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};
    bool hang = false;
    bool drop = false;
    // Further header lines ("Location", ...).
    std::vector<std::pair<std::string, std::string>> headers;
    // After `body`, this many filler bytes are streamed as the connection drains.
    std::size_t streamBytes = 0;
    char streamFill = ' ';
    // Without Content-Length the answer ends when the connection closes.
    bool announceLength = true;
    // When set, the body goes out one byte per interval.
    std::chrono::milliseconds trickle{0};

    static FakeResponse json(const Json& body, int status = 200);
    // A node-style error: {"code": <code>, "message": <message>, "details": []}.
    static FakeResponse error(int status, const std::string& message = "error", int code = 2);
    static FakeResponse withStatus(int status);
    static FakeResponse raw(std::string body, int status = 200,
                            std::string contentType = "text/plain");
    // The connection is accepted and the request read; no answer ever comes.
    static FakeResponse hangForever();
    // The request is read, then the connection is closed without an answer (a transport failure).
    static FakeResponse dropConnection();

    // A redirect to `location`.
    static FakeResponse redirect(const std::string& location, int status = 302);
    // `prefix`, then `bytes` of `fill`, written as the client reads; never in memory at once.
    static FakeResponse stream(std::size_t bytes, bool announceLength, std::string prefix = {},
                               char fill = ' ');
    // `body` one byte per `interval`, after headers that announce its full length.
    static FakeResponse trickled(std::string body, std::chrono::milliseconds interval);

    FakeResponse after(std::chrono::milliseconds wait) const;
};

using FakeHandler = std::function<FakeResponse(const RecordedRequest&)>;

class FakeNode : public QObject {
    Q_OBJECT
public:
    // Listens on `host` (a 127.0.0.x address). With port 0 a free port is chosen. Use
    // `isListening()` when a fixed port was asked for; the default never fails silently.
    explicit FakeNode(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    ~FakeNode() override;

    bool isListening() const;
    std::string host() const { return host_; }
    std::uint16_t port() const { return port_; }
    // "http://" + host + ":" + port, without a trailing slash.
    std::string url() const;

    void on(const std::string& method, const std::string& path, FakeResponse response);
    void on(const std::string& method, const std::string& path, FakeHandler handler);
    void onSequence(const std::string& method, const std::string& path,
                    std::vector<FakeResponse> responses);
    void setDefault(FakeResponse response);
    void setDefault(FakeHandler handler);
    // Closes the listening socket: new connections are refused from now on. Connections already
    // accepted keep their scripted behaviour.
    void refuse();
    // Keeps connections open between answers, as a node behind a web server does; by default
    // every answer closes its connection, so a refused node is gone for every client at once.
    void setKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }

    const std::vector<RecordedRequest>& requests() const { return requests_; }
    // Requests whose full path, or path without query, equals `path`.
    std::vector<RecordedRequest> requestsTo(const std::string& method,
                                            const std::string& path) const;
    std::size_t count(const std::string& method, const std::string& path) const;
    void clearRequests() { requests_.clear(); }
    // Runs the event loop until `n` requests in all have arrived or the time is up.
    bool waitForRequests(std::size_t n,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    void acceptPending();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);
    void send(QTcpSocket* socket, const FakeResponse& response);
    FakeResponse respond(const RecordedRequest& request);

    std::string host_;
    std::uint16_t port_ = 0;
    QTcpServer server_;
    std::map<std::pair<std::string, std::string>, FakeHandler> routes_;
    FakeHandler default_;
    std::vector<RecordedRequest> requests_;
    std::map<QTcpSocket*, QByteArray> buffers_;
    bool keepAlive_ = false;
};

// Several fake nodes on 127.0.0.1, 127.0.0.2, ... (count of them) sharing one free port.
class FakeNodeGroup {
public:
    explicit FakeNodeGroup(int count, int firstHostIndex = 1);

    std::uint16_t port() const { return port_; }
    FakeNode& operator[](std::size_t i) { return *nodes_.at(i); }
    std::size_t size() const { return nodes_.size(); }
    // The hosts, in order ("127.0.0.1", ...).
    std::vector<std::string> hosts() const;
    std::size_t totalRequests() const;

private:
    std::uint16_t port_ = 0;
    std::vector<std::unique_ptr<FakeNode>> nodes_;
};

// The chain's name for the transaction a broadcast request carries: upper-case hex SHA-256 of
// the TxRaw bytes in its "tx_bytes".
std::string txHashOf(const RecordedRequest& broadcast);

// A loopback host name for index i: "127.0.0.<i>" (i from 1 to 254).
std::string loopbackHost(int i);

}  // namespace lirma::test
