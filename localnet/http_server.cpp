/*
 * Turns bytes arriving on TCP sockets into calls of one handler and writes its JSON answers back.
 * A new socket gets an entry in connections_ and an idle timer; arriving bytes are appended to
 * that entry's buffer, and serveOne takes complete requests off its front, one after another. A
 * request that breaks a limit or the syntax goes to fail, which answers, closes and erases the
 * entry. References to the entry dangle from then on, so serveOne returns right after calling it.
 */
#include "localnet/http_server.h"

#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace lirma::localnet {

namespace {

// The code is the body's own number, apart from the HTTP status: fail sends 3, an exception from
// the handler 13.
Json errorBody(int code, const std::string& message) {
    return {{"code", code}, {"message", message}, {"details", Json::array()}};
}

// The value of a header (names compared without case), if present.
std::optional<QByteArray> header(const QList<QByteArray>& lines, const QByteArray& name) {
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().toLower() == name) {
            return lines[i].mid(colon + 1).trimmed();
        }
    }
    return std::nullopt;
}

}  // namespace

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
    }
    return "Status";
}

HttpServer::HttpServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer() {
    // The listening server deletes its sockets after the connection table is gone: they must not
    // report their closing to it.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
        // Must come before abort, which can emit disconnected at once and so run the lambda that
        // erases from connections_.
        socket->disconnect(this);
        socket->abort();
    }
}

bool HttpServer::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

void HttpServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (static_cast<int>(connections_.size()) >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Connection& connection = connections_[socket];
        // Owned by the socket, not by the table entry, so it keeps running after fail erases the
        // entry and still cuts a peer that never finishes closing.
        connection.idle = new QTimer(socket);
        connection.idle->setSingleShot(true);
        connection.idle->setInterval(kIdleTimeoutMs);
        connect(connection.idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        connection.idle->start();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            connections_.erase(socket);
            socket->deleteLater();
        });
    }
}

void HttpServer::read(QTcpSocket* socket) {
    auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    connection.idle->start();
    take(socket, connection);
    // The count is tested first because the previous round may have removed the entry, and
    // connection would then refer to freed memory.
    while (connections_.count(socket) && serveOne(socket, connection)) {
    }
}

void HttpServer::take(QTcpSocket* socket, Connection& connection) {
    // No more than one request can hold; the rest waits in the socket.
    const qsizetype room = kMaxHeaderBytes + kMaxBodyBytes + 4 - connection.buffer.size();
    // With an empty buffer, room is 16384 + 1048576 + 4 = 1064964 bytes, the 4 being the blank
    // line that ends the header.
    if (room > 0 && socket->bytesAvailable() > 0) connection.buffer += socket->read(room);
}

bool HttpServer::serveOne(QTcpSocket* socket, Connection& connection) {
    const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (connection.buffer.size() > kMaxHeaderBytes) {
            fail(socket, 431, "request header too large");
        }
        return false;
    }
    // The check above handles a header whose end has not arrived; this one handles an end found
    // too far in, as when 20000 header bytes come in one read.
    if (headerEnd > kMaxHeaderBytes) {
        fail(socket, 431, "request header too large");
        return false;
    }
    const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") ||
        !requestLine[1].startsWith('/')) {
        fail(socket, 400, "malformed request line");
        return false;
    }
    // Refused whatever its value, and before Content-Length is looked at, so a request carrying
    // both is never measured by the second.
    if (header(lines, "transfer-encoding")) {
        fail(socket, 411, "a body needs a Content-Length");
        return false;
    }
    qsizetype length = 0;
    if (const auto value = header(lines, "content-length")) {
        bool ok = false;
        const qlonglong parsed = value->toLongLong(&ok);
        if (!ok || parsed < 0) {
            fail(socket, 400, "malformed Content-Length");
            return false;
        }
        if (parsed > kMaxBodyBytes) {
            fail(socket, 413, "request body too large");
            return false;
        }
        length = static_cast<qsizetype>(parsed);
    }
    const qsizetype bodyStart = headerEnd + 4;
    // Nothing has been removed yet, so the next read parses the same request again from its start.
    // With the header end at 100 and a length of 20, the body starts at 104 and 124 bytes are
    // needed.
    if (connection.buffer.size() - bodyStart < length) return false;

    HttpRequest request;
    request.method = requestLine[0].toStdString();
    request.target = requestLine[1].toStdString();
    request.body = connection.buffer.mid(bodyStart, length).toStdString();
    const auto connectionHeader = header(lines, "connection");
    // HTTP/1.0 closes after one answer even if the client asks for keep-alive; HTTP/1.1 stays open
    // unless the header is exactly "close".
    const bool keepAlive = !(connectionHeader && connectionHeader->toLower() == "close") &&
                           requestLine[2] == "HTTP/1.1";
    connection.buffer.remove(0, bodyStart + length);

    HttpReply answer;
    // Qt does not support exceptions leaving a slot, and this runs inside one, so a std::exception
    // becomes a 500 answer here.
    try {
        answer = handler_(request);
    } catch (const std::exception& error) {
        answer = {500, errorBody(13, error.what())};
    }
    reply(socket, answer, keepAlive);
    if (!keepAlive) return false;
    // Bytes that waited in the socket while the buffer was full.
    take(socket, connection);
    return !connection.buffer.isEmpty();
}

void HttpServer::reply(QTcpSocket* socket, const HttpReply& answer, bool keepAlive) {
    const QByteArray body = QByteArray::fromStdString(answer.body.dump());
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
    socket->write(head + body);
    // Unlike abort, this lets the bytes just written go out before the socket closes.
    if (!keepAlive) socket->disconnectFromHost();
}

void HttpServer::fail(QTcpSocket* socket, int status, const std::string& message) {
    reply(socket, {status, errorBody(3, message)}, false);
    // The disconnected handler still runs later and deletes the socket; its own erase then finds
    // nothing, which is harmless.
    connections_.erase(socket);
    // Whatever else the client sends is not read.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
}

}  // namespace lirma::localnet
