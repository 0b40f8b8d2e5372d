#pragma once

#include "core/task.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "core/json.h"

class QNetworkAccessManager;

namespace lirma {

// How long each kind of node request may take, from sending to the decoded answer. A node is
// a stranger on the network: without an overall deadline one that accepts and never answers,
// or trickles a byte a second, would hold a scan, a balance or a send for ever.
struct RequestDeadlines {
    // The request must have been sent within this time.
    std::chrono::milliseconds connect{10'000};
    // A status probe or a participant list: a healthy node answers these at once.
    std::chrono::milliseconds probe{5'000};
    // Queries, searches and account look-ups.
    std::chrono::milliseconds read{15'000};
    // A broadcast waits for the node's check of the transaction.
    std::chrono::milliseconds broadcast{30'000};
};

// The HTTP client every node request goes through: JSON in, JSON out, one event loop, no threads.
//
// Each request is bounded before anything reads its answer:
// - in time: sent within the connect time-out, finished within the deadline given per request;
// - in size: an answer announcing more than `kMaxBodyBytes`, or delivering more, is aborted,
//   and no more than that is ever buffered;
// - in nesting: a body nested deeper than `kMaxJsonDepth` is refused before it is parsed;
// - in place: redirects are not followed (a 3xx is an answer with that status), so a node
//   cannot send the request, or a POST body, elsewhere.
//
// Failures:
// - an answer whose status lies outside 200..299 raises HttpException with that status;
// - a refused connection, a missing host, the connect time-out, the deadline, an oversized
//   answer or any other transport failure raises HttpException without status;
// - a 2xx answer whose body is not JSON, or is nested too deeply, raises LirmaException (the
//   node answered, but with something that is not a node answer). An empty 2xx body reads as
//   JSON null.
//
// Requests in flight keep the underlying network manager alive, so dropping the client (or
// closing it) never cuts a request that has already started.
class HttpClient {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout = RequestDeadlines{}.connect;
    static constexpr std::chrono::milliseconds kDefaultDeadline = RequestDeadlines{}.read;
    static constexpr std::size_t kMaxBodyBytes = 4u << 20;

    explicit HttpClient(std::chrono::milliseconds connectTimeout = kConnectTimeout);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<Json> get(std::string url,
                          std::chrono::milliseconds deadline = kDefaultDeadline) const;
    // Posts `body` serialised as JSON with Content-Type application/json.
    QCoro::Task<Json> post(std::string url, Json body,
                           std::chrono::milliseconds deadline = kDefaultDeadline) const;

    std::chrono::milliseconds connectTimeout() const { return connectTimeout_; }

    // What a finished reply amounts to: the decoded body, or the failure above. `status` is 0
    // when no HTTP answer arrived (then `transportError` says why). Exposed so that every
    // answer, wherever it comes from, is judged by the same rules.
    static Json interpretReply(int status, const std::string& reasonPhrase, const std::string& body,
                               bool transportFailed, const std::string& transportError);

private:
    std::shared_ptr<QNetworkAccessManager> network_;
    std::chrono::milliseconds connectTimeout_;
};

}  // namespace lirma
