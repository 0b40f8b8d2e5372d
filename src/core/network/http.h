#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/json.h"

class QNetworkAccessManager;

namespace lirma {

// The HTTP client every node request goes through: JSON in, JSON out, one event loop, no threads.
//
// Settings shared by all nodes: the request must have been sent within the connect time-out
// (10 s), after which it is aborted; once sent, the answer may take as long as it takes (no
// receive or send time-out), so a node that accepts and never answers keeps the request waiting
// without blocking anything else. Every request carries a complete URL; there are no default
// headers beyond what Qt sends itself.
//
// Failures:
// - an answer whose status lies outside 200..299 raises HttpException with that status;
// - a refused connection, a missing host, the connect time-out or any other transport failure
//   raises HttpException without status;
// - a 2xx answer whose body is not JSON raises LirmaException (the node answered, but with
//   something that is not a node answer). An empty 2xx body reads as JSON null.
//
// Requests in flight keep the underlying network manager alive, so dropping the client (or
// closing it) never cuts a request that has already started.
class HttpClient {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{10'000};

    explicit HttpClient(std::chrono::milliseconds connectTimeout = kConnectTimeout);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<Json> get(std::string url) const;
    // Posts `body` serialised as JSON with Content-Type application/json.
    QCoro::Task<Json> post(std::string url, Json body) const;

    std::chrono::milliseconds connectTimeout() const { return connectTimeout_; }

private:
    std::shared_ptr<QNetworkAccessManager> network_;
    std::chrono::milliseconds connectTimeout_;
};

}  // namespace lirma
