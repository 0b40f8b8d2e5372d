#include "core/network/http.h"

#include <qcoro/qcoronetworkreply.h>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <optional>

#include "core/display_text.h"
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

// Qt reads at most this much from the socket ahead of us, so the cap below holds for memory,
// not only for what we keep.
constexpr qint64 kReadAhead = 64 * 1024;

// Nodes explain refusals in a JSON body ({"code": 5, "message": "account ... not found"}); that
// message tells the user far more than the bare status line.
std::string nodeMessage(const std::string& body) {
    try {
        Json parsed = parseBoundedJson(body);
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

std::string statusText(int status, const std::string& reason, const std::string& body) {
    std::string text = "HTTP " + std::to_string(status);
    if (!reason.empty()) text += " " + reason;
    std::string message = nodeMessage(body);
    if (!message.empty()) text += ": " + message;
    return displayText(text);
}

// The texts of this layer reach the screens as the failures' messages.
std::string translated(const char* text) {
    return QCoreApplication::translate("Network", text).toStdString();
}

std::string tooLargeText() {
    return translated(QT_TRANSLATE_NOOP("Network", "Node answer too large"));
}

std::string transportText(const std::string& error) {
    return error.empty() ? QCoreApplication::translate("Network", "Network error").toStdString()
                         : displayText(error);
}

// Why a reply was cut short by this client rather than ended by the node or the network.
enum class Cut { None, ConnectTimeout, Deadline, TooLarge };

QCoro::Task<Json> perform(std::shared_ptr<QNetworkAccessManager> network,
                          std::optional<QByteArray> postBody, std::string url,
                          std::chrono::milliseconds connectTimeout,
                          std::chrono::milliseconds deadline) {
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    request.setTransferTimeout(0);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Asked for plainly: a compressed answer would be inflated by the network stack before any
    // cap of ours sees it.
    request.setRawHeader("Accept-Encoding", "identity");
    if (postBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
    }

    std::unique_ptr<QNetworkReply, DeleteLater> reply(postBody ? network->post(request, *postBody)
                                                               : network->get(request));
    reply->setReadBufferSize(kReadAhead);
    QNetworkReply* const raw = reply.get();

    // The handlers below end with abort(), which finishes the reply at once and may resume this
    // coroutine and end it before abort() returns: nothing is touched after that call.
    Cut cut = Cut::None;
    QByteArray data;
    // Receiver of every handler below; it goes with this frame, and the handlers with it.
    QObject listeners;
    auto cutWith = [&cut, raw](Cut why) {
        if (cut == Cut::None) cut = why;
        raw->abort();
    };

    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    connectTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&connectTimer, &QTimer::timeout, &listeners,
                     [cutWith] { cutWith(Cut::ConnectTimeout); });
    QObject::connect(raw, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    // Whether the whole request has gone out at least once (the network layer may send it again
    // on a fresh connection): until then the node cannot have acted on it.
    bool sent = false;
    QObject::connect(raw, &QNetworkReply::requestSent, &listeners, [&sent] { sent = true; });

    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadlineTimer, &QTimer::timeout, &listeners,
                     [cutWith] { cutWith(Cut::Deadline); });

    QObject::connect(raw, &QNetworkReply::metaDataChanged, &listeners, [raw, cutWith] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() &&
            length.toULongLong() > static_cast<qulonglong>(HttpClient::kMaxBodyBytes)) {
            cutWith(Cut::TooLarge);
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, &listeners, [raw, &data, cutWith] {
        const qint64 room = static_cast<qint64>(HttpClient::kMaxBodyBytes) - data.size();
        // One byte beyond the cap is enough to know the answer is too large.
        data += raw->read(std::min(raw->bytesAvailable(), room + 1));
        if (data.size() > static_cast<qsizetype>(HttpClient::kMaxBodyBytes)) {
            data.clear();
            cutWith(Cut::TooLarge);
        }
    });

    connectTimer.start(connectTimeout);
    deadlineTimer.start(deadline);
    co_await raw;
    connectTimer.stop();
    deadlineTimer.stop();
    QObject::disconnect(raw, nullptr, &listeners, nullptr);

    switch (cut) {
        case Cut::ConnectTimeout:
            throw HttpException(std::nullopt,
                                translated(QT_TRANSLATE_NOOP("Network", "Connection timed out")),
                                /*neverSent=*/true);
        case Cut::Deadline:
            throw HttpException(std::nullopt,
                                translated(QT_TRANSLATE_NOOP("Network", "Request timed out")));
        case Cut::TooLarge:
            throw HttpException(std::nullopt, tooLargeText());
        case Cut::None:
            break;
    }
    if (data.size() + raw->bytesAvailable() > static_cast<qint64>(HttpClient::kMaxBodyBytes)) {
        throw HttpException(std::nullopt, tooLargeText());
    }
    data += raw->readAll();

    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (status == 0 && !sent) {
        throw HttpException(std::nullopt, transportText(raw->errorString().toStdString()),
                            /*neverSent=*/true);
    }
    co_return HttpClient::interpretReply(
        status, raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString(),
        data.toStdString(), raw->error() != QNetworkReply::NoError,
        raw->errorString().toStdString());
}

}  // namespace

Json HttpClient::interpretReply(int status, const std::string& reasonPhrase,
                                const std::string& body, bool transportFailed,
                                const std::string& transportError) {
    if (status == 0) throw HttpException(std::nullopt, transportText(transportError));
    if (body.size() > kMaxBodyBytes) throw HttpException(std::nullopt, tooLargeText());
    if (status < 200 || status > 299) {
        throw HttpException(status, statusText(status, reasonPhrase, body));
    }
    // A 2xx status with a transport error means the body was cut off.
    if (transportFailed) throw HttpException(std::nullopt, transportText(transportError));
    if (QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size()))
            .trimmed()
            .isEmpty()) {
        return Json();
    }
    try {
        return parseBoundedJson(body);
    } catch (const Json::exception&) {
        throw LirmaException(
            translated(QT_TRANSLATE_NOOP("Network", "Invalid response from node")));
    }
}

HttpClient::HttpClient(std::chrono::milliseconds connectTimeout)
    : network_(new QNetworkAccessManager(), DeleteLater{}), connectTimeout_(connectTimeout) {}

HttpClient::~HttpClient() = default;

QCoro::Task<Json> HttpClient::get(std::string url, std::chrono::milliseconds deadline) const {
    return perform(network_, std::nullopt, std::move(url), connectTimeout_, deadline);
}

QCoro::Task<Json> HttpClient::post(std::string url, Json body,
                                   std::chrono::milliseconds deadline) const {
    return perform(network_, QByteArray::fromStdString(body.dump()), std::move(url),
                   connectTimeout_, deadline);
}

}  // namespace lirma
