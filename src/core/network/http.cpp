#include "core/network/http.h"

#include <qcoro/qcoronetworkreply.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <optional>

#include "core/errors.h"

namespace lirma {

namespace {

// Deleting a network object from inside one of its own signals (the coroutine resumes in the
// reply's `finished`) is not safe; let the event loop do it.
struct DeleteLater {
    void operator()(QObject* object) const {
        if (object) object->deleteLater();
    }
};

// Longer node messages are cut so that a notice or a result screen stays readable.
constexpr std::size_t kMaxMessageLength = 300;

std::string shorten(std::string text) {
    if (text.size() > kMaxMessageLength) {
        text.resize(kMaxMessageLength);
        text += "...";
    }
    return text;
}

// Nodes explain refusals in a JSON body ({"code": 5, "message": "account ... not found"}); that
// message tells the user far more than the bare status line.
std::string nodeMessage(const QByteArray& body) {
    try {
        Json parsed = Json::parse(body.begin(), body.end());
        if (!parsed.is_object()) return {};
        for (const char* key : {"message", "error"}) {
            auto it = parsed.find(key);
            if (it != parsed.end() && it->is_string() && !it->get<std::string>().empty()) {
                return it->get<std::string>();
            }
        }
    } catch (const Json::exception&) {
    }
    return {};
}

std::string statusText(int status, const QString& reason, const QByteArray& body) {
    std::string text = "HTTP " + std::to_string(status);
    if (!reason.isEmpty()) text += " " + reason.toStdString();
    std::string message = nodeMessage(body);
    if (!message.empty()) text += ": " + message;
    return shorten(std::move(text));
}

std::string transportText(QNetworkReply& reply) {
    std::string text = reply.errorString().toStdString();
    if (text.empty()) text = "Network error";
    return shorten(std::move(text));
}

QCoro::Task<Json> perform(std::shared_ptr<QNetworkAccessManager> network,
                          std::optional<QByteArray> postBody, std::string url,
                          std::chrono::milliseconds connectTimeout) {
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    request.setTransferTimeout(0);
    if (postBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
    }

    std::unique_ptr<QNetworkReply, DeleteLater> reply(postBody ? network->post(request, *postBody)
                                                               : network->get(request));
    bool timedOut = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    connectTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&connectTimer, &QTimer::timeout, reply.get(), [&timedOut, raw = reply.get()] {
        timedOut = true;
        raw->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    connectTimer.start(connectTimeout);

    co_await reply.get();
    connectTimer.stop();

    if (timedOut) throw HttpException(std::nullopt, "Connection timed out");
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QByteArray data = reply->readAll();
    if (status == 0) throw HttpException(std::nullopt, transportText(*reply));
    if (status < 200 || status > 299) {
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw HttpException(status, statusText(status, reason, data));
    }
    // A 2xx status with a transport error means the body was cut off.
    if (reply->error() != QNetworkReply::NoError) {
        throw HttpException(std::nullopt, transportText(*reply));
    }
    if (data.trimmed().isEmpty()) co_return Json();
    try {
        co_return Json::parse(data.begin(), data.end());
    } catch (const Json::exception&) {
        throw LirmaException("Invalid response from node");
    }
}

}  // namespace

HttpClient::HttpClient(std::chrono::milliseconds connectTimeout)
    : network_(new QNetworkAccessManager(), DeleteLater{}), connectTimeout_(connectTimeout) {}

HttpClient::~HttpClient() = default;

QCoro::Task<Json> HttpClient::get(std::string url) const {
    return perform(network_, std::nullopt, std::move(url), connectTimeout_);
}

QCoro::Task<Json> HttpClient::post(std::string url, Json body) const {
    return perform(network_, QByteArray::fromStdString(body.dump()), std::move(url),
                   connectTimeout_);
}

}  // namespace lirma
