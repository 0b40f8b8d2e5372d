/*
 * Runs the HTTP client against a scripted local node and checks what a caller gets back: parsed
 * JSON, or an exception that tells an HTTP failure from an unreadable answer. Requests go through
 * a helper that waits for the task and stores its body or its exception, so a test can look at
 * status, error text and sent state without catching anything itself. A listener with a full queue
 * stands in for a host that never completes a connect. The last test skips the network and feeds
 * finished replies straight to the function that judges them.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest/QTest>
#include "core/task.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <tuple>

#include "core/errors.h"
#include "core/network/http.h"
#include "support/await_task.h"
#include "support/fake_node.h"

using namespace lirma;
using namespace lirma::test;
using namespace std::chrono_literals;

namespace {

// The outcome of one request, captured so tests can inspect failures without try blocks.
struct Outcome {
    // Engaged after success even when the answer was empty, since JSON null is still a value;
    // `run` fills either this or `error`, never both.
    std::optional<Json> body;
    std::exception_ptr error;

    // Rethrows the stored exception to reach its type. The result is nullopt for success, for a
    // non-HTTP exception and for an HTTP exception without a status, so tests that expect nullopt
    // also check `isHttpError()`.
    std::optional<int> status() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const HttpException& e) {
            return e.status();
        } catch (...) {
        }
        return std::nullopt;
    }
    bool isHttpError() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const HttpException&) {
            return true;
        } catch (...) {
        }
        return false;
    }
    // False also covers success and non-HTTP errors, so a false result means something only
    // together with `isHttpError()`.
    bool neverSent() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const HttpException& e) {
            return e.neverSent();
        } catch (...) {
        }
        return false;
    }
};

Outcome run(QCoro::Task<Json> task) {
    Outcome outcome;
    try {
        outcome.body = awaitTask(std::move(task));
    } catch (...) {
        // Catches everything, because a malformed body ends in an exception that is not an
        // HttpException and must reach the test as well.
        outcome.error = std::current_exception();
    }
    return outcome;
}

// A listening socket whose accept queue is full: a new connection never completes, which is
// what an overloaded or firewalled node looks like to the client.
class BlackHole {
public:
    BlackHole() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port is still zero here, so the system picks a free one and getsockname writes it
        // back into `address`, which the connects below reuse.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("black hole listener failed");
        }
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 4; ++i) {
            // Non-blocking, because a connect that finds the queue full would otherwise stall this
            // constructor. The results are ignored: some of these connects are meant to stay
            // pending.
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
            // The descriptors stay open until the destructor; closing them earlier would give up
            // the hold on the queue.
            fillers_.push_back(fd);
        }
    }
    ~BlackHole() {
        for (int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace

TEST(HttpClient, GetAndPostCarryJson) {
    FakeNode node;
    // The number is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly.
    // The keys are out of alphabetical order so that the dump below also shows their order is
    // kept.
    node.on("GET", "/a?x=1",
            FakeResponse::json({{"big", 18446744073709551615ull}, {"z", 1}, {"a", 2}}));
    // Echoes the parsed request, so one POST checks both the body sent and the body read.
    node.on("POST", "/b", [](const RecordedRequest& r) { return FakeResponse::json(r.json()); });
    HttpClient http;

    Outcome got = run(http.get(node.url() + "/a?x=1"));
    ASSERT_TRUE(got.body) << errorText(got.error);
    EXPECT_EQ(got.body->dump(), R"({"big":18446744073709551615,"z":1,"a":2})");

    Outcome posted = run(http.post(node.url() + "/b", Json{{"tx_bytes", "AQ=="}, {"mode", "M"}}));
    ASSERT_TRUE(posted.body) << errorText(posted.error);
    EXPECT_EQ(posted.body->dump(), R"({"tx_bytes":"AQ==","mode":"M"})");
    // An assert, since the lines below index entry 1, the POST that followed the GET.
    ASSERT_EQ(node.requests().size(), 2u);
    EXPECT_EQ(node.requests()[1].headers.at("content-type"), "application/json");
    EXPECT_EQ(node.requests()[1].body, R"({"tx_bytes":"AQ==","mode":"M"})");
}

TEST(HttpClient, EmptyBodyReadsAsNull) {
    FakeNode node;
    node.setDefault(FakeResponse::raw("", 200));
    Outcome outcome = run(HttpClient().get(node.url() + "/"));
    ASSERT_TRUE(outcome.body);
    EXPECT_TRUE(outcome.body->is_null());
}

TEST(HttpClient, FailuresCarryStatusOnlyWhenTheNodeAnswered) {
    FakeNode node;
    node.on("GET", "/missing", FakeResponse::error(404, "account lirma1xyz not found", 5));
    node.on("GET", "/broken", FakeResponse::raw("<html>oops</html>", 500, "text/html"));
    node.on("GET", "/teapot", FakeResponse::raw("", 418));
    node.on("GET", "/garbage", FakeResponse::raw("{not json", 200));
    // The bytes FF and FE never occur in UTF-8, while the JSON around them is well formed, so only
    // the encoding can make this fail.
    node.on("GET", "/bad-utf8", FakeResponse::raw("{\"a\":\"\xff\xfe\"}", 200));
    HttpClient http;

    Outcome missing = run(http.get(node.url() + "/missing"));
    EXPECT_EQ(missing.status(), 404);
    EXPECT_EQ(errorText(missing.error), "HTTP 404 Not Found: account lirma1xyz not found");

    Outcome broken = run(http.get(node.url() + "/broken"));
    EXPECT_EQ(broken.status(), 500);
    EXPECT_EQ(errorText(broken.error), "HTTP 500 Internal Server Error");

    EXPECT_EQ(run(http.get(node.url() + "/teapot")).status(), 418);

    for (const char* path : {"/garbage", "/bad-utf8"}) {
        Outcome malformed = run(http.get(node.url() + path));
        EXPECT_FALSE(malformed.isHttpError()) << path;
        EXPECT_EQ(errorText(malformed.error), "Exception: Invalid response from node") << path;
    }

    // Has to follow the requests above, which need the node to accept connections.
    node.refuse();
    Outcome refused = run(http.get(node.url() + "/missing"));
    EXPECT_TRUE(refused.isHttpError());
    EXPECT_EQ(refused.status(), std::nullopt);
    EXPECT_EQ(errorText(refused.error), "Connection refused");

    Outcome badUrl = run(http.get("not a url"));
    EXPECT_TRUE(badUrl.isHttpError());
    EXPECT_EQ(badUrl.status(), std::nullopt);
}

TEST(HttpClient, ConnectTimeOutAbortsAnUnansweredConnect) {
    BlackHole hole;
    HttpClient http(300ms);
    QElapsedTimer clock;
    clock.start();
    Outcome outcome = run(http.get(hole.url() + "/status"));
    const auto elapsed = clock.elapsed();
    EXPECT_TRUE(outcome.isHttpError());
    EXPECT_EQ(outcome.status(), std::nullopt);
    EXPECT_EQ(errorText(outcome.error), "Connection timed out");
    // Ten milliseconds of slack for timer rounding; the upper bound is loose so that a busy
    // machine does not fail the test.
    EXPECT_GE(elapsed, 290);
    EXPECT_LT(elapsed, 5000);
}

// A failure says whether the request ever left whole: a broadcast that never reached a node is
// certainly not on the chain, while one cut off after it went out may be.
TEST(HttpClient, ATransportFailureSaysWhetherTheRequestEverLeft) {
    FakeNode node;
    node.on("POST", "/drop", FakeResponse::dropConnection());
    node.on("POST", "/hang", FakeResponse::json({{"late", true}}).after(10s));
    BlackHole hole;
    HttpClient http(300ms);

    const Outcome dropped = run(http.post(node.url() + "/drop", Json::object(), 5s));
    // Loopback connects at once, so it is the 300 ms request deadline that ends this one, long
    // before the answer due after 10 s.
    const Outcome hung = run(http.post(node.url() + "/hang", Json::object(), 300ms));
    // The 5 s deadline leaves the 300 ms connect time-out to strike first.
    const Outcome unconnected = run(http.post(hole.url() + "/drop", Json::object(), 5s));
    node.refuse();
    const Outcome refused = run(http.post(node.url() + "/drop", Json::object(), 5s));

    for (const auto& [name, outcome, neverSent] :
         {std::tuple{"dropped after the request", dropped, false},
          std::tuple{"no answer by the deadline", hung, false},
          std::tuple{"connect timed out", unconnected, true},
          std::tuple{"connection refused", refused, true}}) {
        EXPECT_TRUE(outcome.isHttpError()) << name;
        EXPECT_EQ(outcome.status(), std::nullopt) << name;
        EXPECT_EQ(outcome.neverSent(), neverSent) << name;
    }
}

// Once the request is out, a node gets until the request's deadline, and the rest of the program
// keeps running meanwhile; the deadline counts from the start, so an answer that keeps coming
// slowly is cut as well.
TEST(HttpClient, HungNodeTimesOutAtItsDeadlineWithoutFreezingTheLoop) {
    FakeNode node;
    node.on("GET", "/hang", FakeResponse::hangForever());
    node.on("GET", "/slow", FakeResponse::json({{"ok", true}}).after(150ms));
    // Shorter than both waits below: an end at 690 ms or later shows that this limit stops
    // counting once connected.
    HttpClient http(200ms);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);

    QElapsedTimer clock;
    clock.start();
    Outcome hung = run(http.get(node.url() + "/hang", 700ms));
    const auto elapsed = clock.elapsed();
    EXPECT_TRUE(hung.isHttpError());
    EXPECT_EQ(hung.status(), std::nullopt);
    EXPECT_EQ(errorText(hung.error), "Request timed out");
    EXPECT_GE(elapsed, 690);
    EXPECT_LT(elapsed, 5000);
    // A 20 ms ticker fires about 35 times in 700 ms; a blocked loop would leave the count near
    // zero.
    EXPECT_GE(ticks, 10);

    // Slower than the connect time-out, quicker than the deadline: answered.
    Outcome slow = run(http.get(node.url() + "/slow", 2000ms));
    ASSERT_TRUE(slow.body) << errorText(slow.error);
    EXPECT_EQ(slow.body->dump(), R"({"ok":true})");
}

// An answer is judged the same way however it arrived: the status first, then the size, then
// whether the body is JSON of a sane depth.
TEST(HttpClient, RepliesAreJudgedByOneRule) {
    // Turns either result into one string: the dumped JSON, or the error text behind "! ".
    // "Reason" and "cut" are fillers that show up in the expected texts.
    auto judge = [](int status, std::string body, bool transportFailed = false) {
        try {
            return HttpClient::interpretReply(status, "Reason", body, transportFailed, "cut")
                .dump();
        } catch (const std::exception& error) {
            return "! " + errorText(error);
        }
    };
    const std::string deep65 = std::string(65, '[') + std::string(65, ']');
    const std::string deep64 = std::string(64, '[') + std::string(64, ']');
    // Holds 1001 opening brackets but nests only one level, as those inside a string do not count.
    const std::string quotedBrackets = "[\"" + std::string(1000, '[') + "\"]";
    EXPECT_EQ(judge(200, R"({"a":1})"), R"({"a":1})");
    EXPECT_EQ(judge(204, "  \n"), "null");
    EXPECT_EQ(judge(200, deep64), deep64);
    EXPECT_EQ(judge(200, deep65), "! Exception: Invalid response from node");
    EXPECT_EQ(judge(200, quotedBrackets), quotedBrackets);
    // The escaped quote does not end the string, so the brackets after it are still text.
    EXPECT_EQ(judge(200, R"(["\"[[[[", 1])"), R"(["\"[[[[",1])");
    // One byte over the cap. Blank bodies read as null, so only the size check can refuse this
    // one.
    EXPECT_EQ(judge(200, std::string(HttpClient::kMaxBodyBytes + 1, ' ')),
              "! Node answer too large");
    // The body is complete JSON with status 200, yet the transport failure decides.
    EXPECT_EQ(judge(200, R"({"a":1})", true), "! cut");
    // Status 0 counts as no answer even with the transport flag unset.
    EXPECT_EQ(judge(0, ""), "! cut");
    EXPECT_EQ(judge(302, ""), "! HTTP 302 Reason");
    // A refusal's message is read at a sane depth only, and shown without format characters.
    EXPECT_EQ(judge(400, R"({"message":"bad \u202Eevil"})"), "! HTTP 400 Reason: bad evil");
    // Nested too deeply to search for a message, so the status line stands alone and the refusal
    // is still reported as HTTP 400.
    EXPECT_EQ(judge(400, std::string(100, '{')), "! HTTP 400 Reason");
}
