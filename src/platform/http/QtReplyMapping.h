#pragma once

#include "platform/http/HttpError.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <QByteArray>
#include <QIODevice>
#include <QNetworkReply>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// How QtNetwork's requests and replies map onto this module's values. Internal to platform/http.
namespace molvan::http::detail {

// Why the request's method or header text cannot go on the wire, or nothing.
[[nodiscard]] std::optional<std::string> invalidityOf(const HttpRequest& request);
// The bytes of a text for Qt; never a null array (Qt drops a header whose value is null, and an empty
// value must still be sent).
[[nodiscard]] QByteArray bytes(const std::string& text);
// Qt flags 4xx and 5xx answers as errors; here they are answers like any other.
[[nodiscard]] bool isHttpStatusError(QNetworkReply::NetworkError error);
// The kind and a short detail of a transport error. The detail never holds the URL.
[[nodiscard]] std::pair<HttpErrorKind, std::string> classify(QNetworkReply::NetworkError error);
// Status, header fields (names as received) and URL of a reply.
[[nodiscard]] HttpResponse headOf(QNetworkReply* reply);
[[nodiscard]] bool isFollowableStatus(int status);
// A request body QtNetwork can read once only. QtNetwork silently sends a request again when the
// connection closes at an awkward moment, even after part of the answer has been handed over: a POST the
// server may already have acted on (an approval) would go twice, and a GET or a stream would hand the
// caller the bytes of two answers run together. Every request but HEAD goes through this device, which
// cannot be rewound: the stack then reports the drop instead of sending the request again.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray data, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

} // namespace molvan::http::detail
