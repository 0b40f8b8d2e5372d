#pragma once

// A small HTTP/1.1 server on the Qt event loop: what the local chain needs to be reached exactly
// as a wallet reaches a node (plain HTTP, JSON bodies, connections kept open between requests).
//
// Every request is hostile input and bounded before it is read: the request line and headers
// together at most 16 KiB, a body at most 1 MiB (larger is answered 413 and the connection
// closed), no chunked bodies (411), a connection idle or stalled for 30 s is closed, and at most
// 256 connections are open at once. A malformed request is answered 400 and closed.

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <map>
#include <string>

#include "core/json.h"

class QTcpSocket;
class QTimer;

namespace lirma::localnet {

struct HttpRequest {
    std::string method;
    std::string target;  // path with query, as sent
    std::string body;
};

struct HttpReply {
    int status = 200;
    Json body;
};

class HttpServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxHeaderBytes = 16 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 1024 * 1024;
    static constexpr int kIdleTimeoutMs = 30'000;
    static constexpr int kMaxConnections = 256;

    using Handler = std::function<HttpReply(const HttpRequest&)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);
    ~HttpServer() override;

    // False when the address cannot be bound; `errorString()` says why.
    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return server_.errorString(); }
    quint16 port() const { return server_.serverPort(); }

private:
    struct Connection {
        QByteArray buffer;
        QTimer* idle = nullptr;
    };

    void accept();
    void read(QTcpSocket* socket);
    // Moves what the socket holds into the connection's buffer, up to one request's bound.
    void take(QTcpSocket* socket, Connection& connection);
    // Handles one complete request from the front of the buffer; false when more bytes are needed
    // or the connection was closed.
    bool serveOne(QTcpSocket* socket, Connection& connection);
    void reply(QTcpSocket* socket, const HttpReply& reply, bool keepAlive);
    void fail(QTcpSocket* socket, int status, const std::string& message);

    Handler handler_;
    QTcpServer server_;
    std::map<QTcpSocket*, Connection> connections_;
};

// The reason phrase of a status code ("Not Found").
const char* reasonPhrase(int status);

}  // namespace lirma::localnet
