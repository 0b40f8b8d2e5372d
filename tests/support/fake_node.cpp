/*
 * Serves scripted HTTP answers from Qt sockets on the test's own event loop. An accepted
 * connection gathers bytes in its own buffer until one whole request is there; the request is then
 * recorded, matched to a handler, and its response is hung, dropped, delayed or sent. Handlers run
 * on that loop too, so a blocked loop answers nothing. The response builders only fill in fields;
 * how these turn into bytes on the wire is decided when the response is sent. A group repeats the
 * node on several loopback addresses with one shared port.
 */
#include "support/fake_node.h"

#include <openssl/sha.h>
#include <QHostAddress>
#include <QTimer>
#include <QtTest/QTest>

#include <stdexcept>

#include "support/event_wait.h"

namespace lirma::test {

namespace {

// Without a '?' the find gives npos, and substr then returns the whole path unchanged.
std::string withoutQuery(const std::string& path) { return path.substr(0, path.find('?')); }

// The text serves twice: in the status line, and as the JSON message of withStatus. A status not
// listed here still gives a well-formed answer, with the word "Status".
const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Json RecordedRequest::json() const { return Json::parse(body); }

FakeResponse FakeResponse::json(const Json& body, int status) {
    FakeResponse response;
    response.status = status;
    response.body = body.dump();
    return response;
}

// `status` goes in the HTTP status line and `code` in the JSON body; they are independent, as in
// the default answer with status 404 and code 5.
FakeResponse FakeResponse::error(int status, const std::string& message, int code) {
    return json(Json{{"code", code}, {"message", message}, {"details", Json::array()}}, status);
}

FakeResponse FakeResponse::withStatus(int status) { return error(status, reasonPhrase(status)); }

FakeResponse FakeResponse::raw(std::string body, int status, std::string contentType) {
    FakeResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

FakeResponse FakeResponse::hangForever() {
    FakeResponse response;
    response.hang = true;
    return response;
}

FakeResponse FakeResponse::dropConnection() {
    FakeResponse response;
    response.drop = true;
    return response;
}

FakeResponse FakeResponse::redirect(const std::string& location, int status) {
    FakeResponse response = raw("", status);
    response.headers.emplace_back("Location", location);
    return response;
}

// Only the prefix is stored as the body; the filler is a count and a character until it is sent.
// With `announceLength` false the client learns the end of the answer only from the connection
// closing.
FakeResponse FakeResponse::stream(std::size_t bytes, bool announceLength, std::string prefix,
                                  char fill) {
    FakeResponse response = raw(std::move(prefix), 200, "application/json");
    response.streamBytes = bytes;
    response.streamFill = fill;
    response.announceLength = announceLength;
    return response;
}

FakeResponse FakeResponse::trickled(std::string body, std::chrono::milliseconds interval) {
    FakeResponse response = raw(std::move(body), 200, "application/json");
    response.trickle = interval;
    return response;
}

// Works on a copy, so one response can be reused with different delays. A response that hangs or
// drops ignores the delay, since both are handled before it is looked at.
FakeResponse FakeResponse::after(std::chrono::milliseconds wait) const {
    FakeResponse copy = *this;
    copy.delay = wait;
    return copy;
}

// A failure to listen throws only when any free port would do. With a fixed port the node is still
// constructed, with isListening() false and port() 0, so that a caller can try another port.
FakeNode::FakeNode(const std::string& host, std::uint16_t port) : host_(host) {
    default_ = [](const RecordedRequest&) { return FakeResponse::error(404, "Not Found", 5); };
    connect(&server_, &QTcpServer::newConnection, this, &FakeNode::acceptPending);
    if (server_.listen(QHostAddress(QString::fromStdString(host)), port)) {
        port_ = server_.serverPort();
    } else if (port == 0) {
        throw std::runtime_error("fake node cannot listen on " + host);
    }
}

FakeNode::~FakeNode() {
    server_.close();
    for (auto& [socket, buffer] : buffers_) {
        // abort() emits disconnected at once, and that handler erases the socket from `buffers_`,
        // which would break this loop. Cutting the connections to this node first prevents it; the
        // sockets themselves are freed as the node's children.
        socket->disconnect(this);
        socket->abort();
    }
}

bool FakeNode::isListening() const { return server_.isListening(); }

std::string FakeNode::url() const { return "http://" + host_ + ":" + std::to_string(port_); }

void FakeNode::on(const std::string& method, const std::string& path, FakeResponse response) {
    // The response is held by value and copied out for each request. Setting the same method and
    // path again replaces the earlier route.
    routes_[{method, path}] = [response](const RecordedRequest&) { return response; };
}

void FakeNode::on(const std::string& method, const std::string& path, FakeHandler handler) {
    routes_[{method, path}] = std::move(handler);
}

void FakeNode::onSequence(const std::string& method, const std::string& path,
                          std::vector<FakeResponse> responses) {
    // An empty list must be refused here, because size() - 1 would wrap around in the handler.
    if (responses.empty()) throw std::invalid_argument("empty response sequence");
    // The position is shared so that copies of the handler advance together. With two responses
    // the requests get index 0, 1, 1, 1 and so on, as the minimum stops at the last one.
    auto next = std::make_shared<std::size_t>(0);
    routes_[{method, path}] = [responses = std::move(responses), next](const RecordedRequest&) {
        const std::size_t i = std::min(*next, responses.size() - 1);
        ++*next;
        return responses[i];
    };
}

void FakeNode::setDefault(FakeResponse response) {
    default_ = [response](const RecordedRequest&) { return response; };
}

void FakeNode::setDefault(FakeHandler handler) { default_ = std::move(handler); }

void FakeNode::refuse() { server_.close(); }

// A `path` given with a query matches only that exact text; one without a query matches requests
// with any query.
std::vector<RecordedRequest> FakeNode::requestsTo(const std::string& method,
                                                  const std::string& path) const {
    std::vector<RecordedRequest> out;
    for (const auto& request : requests_) {
        if (request.method == method &&
            (request.path == path || withoutQuery(request.path) == path))
            out.push_back(request);
    }
    return out;
}

std::size_t FakeNode::count(const std::string& method, const std::string& path) const {
    return requestsTo(method, path).size();
}

// Counts requests of every method and path recorded since the last clearRequests(). Requests that
// are hung or dropped count too, since recording comes before answering.
bool FakeNode::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    return test::waitUntil([&] { return requests_.size() >= n; },
                           static_cast<int>(timeout.count()));
}

void FakeNode::acceptPending() {
    // One newConnection signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Owned by this node, not by the server, so refuse() leaves accepted connections alone.
        socket->setParent(this);
        // Creates the empty buffer before any data is read: readFrom ignores a socket that has no
        // entry.
        buffers_[socket];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.erase(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected would not be signalled again, so they
        // are read here.
        if (socket->bytesAvailable() > 0) readFrom(socket);
    }
}

// Runs again for each piece that arrives. While the headers or the body are incomplete it returns
// and leaves the bytes in the buffer, so parsing restarts from the beginning next time.
void FakeNode::readFrom(QTcpSocket* socket) {
    auto found = buffers_.find(socket);
    if (found == buffers_.end()) return;
    QByteArray& buffer = found->second;
    buffer += socket->readAll();

    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    RecordedRequest request;
    // value() gives an empty item when an index is out of range, so a malformed request line
    // leaves the method or path empty instead of failing.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0).toStdString();
    request.path = requestLine.value(1).toStdString();
    std::size_t contentLength = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0) continue;
        std::string name = lower(line.left(colon).trimmed().toStdString());
        std::string value = line.mid(colon + 1).trimmed().toStdString();
        if (name == "content-length") contentLength = std::stoul(value);
        // Names are stored in lower case, so lookups must use it; a repeated header keeps its last
        // value.
        request.headers[name] = value;
    }
    // The 4 skips the blank line's "\r\n\r\n". With the header end at 120 and a Content-Length of
    // 30, the body starts at 124 and the request is complete at 154 bytes. Without that header the
    // body is taken as empty.
    const std::size_t bodyStart = static_cast<std::size_t>(headerEnd) + 4;
    if (static_cast<std::size_t>(buffer.size()) < bodyStart + contentLength) return;
    request.body =
        buffer.mid(static_cast<qsizetype>(bodyStart), static_cast<qsizetype>(contentLength))
            .toStdString();
    // Must come before answering: a dropped connection erases the buffer entry inside answer(),
    // and `buffer` would then refer to freed memory. Emptying it also lets the next request on a
    // kept-open connection start afresh.
    buffer.clear();
    requests_.push_back(request);
    answer(socket, request);
}

// The exact path wins over the path without its query, so "/a?x=1" can be scripted apart from
// "/a", which then answers the other queries.
FakeResponse FakeNode::respond(const RecordedRequest& request) {
    auto route = routes_.find({request.method, request.path});
    if (route == routes_.end()) route = routes_.find({request.method, withoutQuery(request.path)});
    return route != routes_.end() ? route->second(request) : default_(request);
}

void FakeNode::answer(QTcpSocket* socket, const RecordedRequest& request) {
    const FakeResponse response = respond(request);
    if (response.hang) return;
    if (response.drop) {
        socket->abort();
        return;
    }
    // The client may leave during the delay and the socket be deleted. The guard turns null in
    // that case, and the timer, bound to the socket, does not fire.
    QPointer<QTcpSocket> guarded(socket);
    auto sendNow = [this, guarded, response] {
        if (guarded) send(guarded, response);
    };
    if (response.delay.count() > 0) {
        QTimer::singleShot(response.delay, Qt::PreciseTimer, socket, sendNow);
    } else {
        sendNow();
    }
}

void FakeNode::send(QTcpSocket* socket, const FakeResponse& response) {
    // Counts the filler as well: a prefix of 10 bytes with 1000 streamed bytes announces 1010.
    const std::size_t length = response.body.size() + response.streamBytes;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " +
                      reasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + QByteArray::fromStdString(response.contentType) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        head += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    }
    if (response.announceLength) {
        head += "Content-Length: " + QByteArray::number(static_cast<qulonglong>(length)) + "\r\n";
    }
    // Without an announced length, closing is the only mark of the end, so such an answer closes
    // its connection even in keep-alive mode.
    const bool keepAlive = keepAlive_ && response.announceLength;
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    const QByteArray body = QByteArray::fromStdString(response.body);
    auto finish = [socket, keepAlive] {
        if (!keepAlive) socket->disconnectFromHost();
    };

    if (response.trickle.count() > 0) {
        socket->write(head);
        // The timer is the socket's child, so a client that leaves early ends the trickle. A body
        // of three bytes takes four ticks: three write a byte each and the fourth finishes.
        auto* timer = new QTimer(socket);
        auto next = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, body, next, finish] {
            if (*next >= body.size()) {
                timer->stop();
                finish();
                return;
            }
            socket->write(body.mid((*next)++, 1));
        });
        timer->start(response.trickle);
        return;
    }

    socket->write(head + body);
    if (response.streamBytes == 0) {
        finish();
        return;
    }
    // Refill whenever the kernel has taken most of what was queued: memory stays at one chunk
    // however large the answer, and a client that stops reading stops the stream.
    static constexpr qsizetype kChunk = 64 * 1024;
    const QByteArray chunk(kChunk, response.streamFill);
    // Shared because connect() stores a copy of `refill` while the first call below uses the local
    // one; both must count down the same remainder.
    auto left = std::make_shared<std::size_t>(response.streamBytes);
    auto refill = [socket, chunk, left, finish] {
        // Tops up only while less than one chunk is queued. For 150000 bytes the writes are 65536,
        // 65536 and 18928, and the answer finishes once the queue has drained as well.
        while (*left > 0 && socket->bytesToWrite() < kChunk) {
            const auto n = static_cast<qsizetype>(std::min<std::size_t>(*left, kChunk));
            socket->write(chunk.constData(), n);
            *left -= static_cast<std::size_t>(n);
        }
        if (*left == 0 && socket->bytesToWrite() == 0) finish();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}

FakeNodeGroup::FakeNodeGroup(int count, int firstHostIndex) {
    // Another process may hold the port on one of the other addresses: try a few ports.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Frees the addresses and ports of the failed attempt; the first node then picks a new
        // free port, which the others must also get.
        nodes_.clear();
        nodes_.push_back(std::make_unique<FakeNode>(loopbackHost(firstHostIndex)));
        port_ = nodes_.front()->port();
        bool ok = true;
        for (int i = 1; i < count && ok; ++i) {
            nodes_.push_back(std::make_unique<FakeNode>(loopbackHost(firstHostIndex + i), port_));
            ok = nodes_.back()->isListening();
        }
        if (ok) return;
    }
    throw std::runtime_error("no common free port for the fake node group");
}

std::vector<std::string> FakeNodeGroup::hosts() const {
    std::vector<std::string> out;
    for (const auto& node : nodes_) out.push_back(node->host());
    return out;
}

std::size_t FakeNodeGroup::totalRequests() const {
    std::size_t total = 0;
    for (const auto& node : nodes_) total += node->requests().size();
    return total;
}

// Throws when the body is not JSON or has no "tx_bytes" text. The hash is taken over the decoded
// bytes, not the base64 text, and its 32 bytes become 64 hex digits.
std::string txHashOf(const RecordedRequest& broadcast) {
    const std::string text = broadcast.json().at("tx_bytes").get<std::string>();
    const QByteArray raw = QByteArray::fromBase64(QByteArray::fromStdString(text));
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(raw.constData()),
           static_cast<std::size_t>(raw.size()), digest);
    return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest)
        .toHex()
        .toUpper()
        .toStdString();
}

std::string loopbackHost(int i) { return "127.0.0." + std::to_string(i); }

}  // namespace lirma::test
