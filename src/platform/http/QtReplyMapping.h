#pragma once

#include "platform/http/HttpError.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <QByteArray>
#include <QNetworkReply>

#include <optional>
#include <string>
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

} // namespace molvan::http::detail
