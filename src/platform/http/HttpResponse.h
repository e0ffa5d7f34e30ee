#pragma once

#include "platform/http/HttpError.h"
#include "platform/http/HttpHeaders.h"

#include <QUrl>

#include <optional>
#include <string>

namespace molvan::http {

// The head of an HTTP answer: status and header fields as the server sent them, names in the server's
// own letter case. (QtNetwork leaves out a field the server sent with an empty value; for every use here
// an empty field counts as none.)
struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    // Where the answer came from, after any redirects followed.
    QUrl url;

    [[nodiscard]] bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};

// What a finished request hands back; the three parts are independent, as callers need to tell them
// apart:
//  - error absent: the answer is complete; `response` is there, and `body` too (empty when the server
//    sent no bytes). Any status, 4xx and 5xx included, arrives this way.
//  - error present: the transfer failed. `response` is there when the head had arrived (a body cut off,
//    a refused redirect); `body` is absent, as bytes that came with a failure are dropped.
// The real transport never reports a response without a body or an outcome without both; fakes may, so
// callers can be tested against a transport that does.
struct HttpOutcome {
    std::optional<HttpResponse> response;
    std::optional<std::string> body;
    HttpErrorPtr error;
};

} // namespace molvan::http
