#pragma once

#include "platform/http/HttpTransport.h"

#include <memory>

namespace molvan::http {

// The transport over QtNetwork. One QNetworkAccessManager, made on and used from the main thread; calls
// from other threads hop there first. What it guarantees on top of QtNetwork:
//  - https only, plain http only to loopback; other schemes (file:, data:, qrc:, ftp:) refused unsent;
//  - TLS certificate checks always on;
//  - HTTP/1.1, so response header names keep the case the server wrote;
//  - no cookie jar, cache or credential reuse: a request sends the headers it names and nothing learnt
//    from earlier answers;
//  - redirects (301, 302, 303, 307, 308) followed one hop at a time, each checked by HttpPolicy; a 303,
//    or a 301/302 after a POST, goes on as a GET without body, 307/308 repeat the request; Authorization
//    is not carried to another origin; a refused hop fails as redirectRefused with the 3xx as response;
//  - one request on the wire per call: QtNetwork's silent resend after a dropped connection is ruled
//    out (it could repeat a POST the server acted on, or run two answers together), and the drop is
//    reported as connectionLost; a request that meets a kept-alive connection the server has just
//    closed fails the same way rather than going again;
//  - time-outs on inactivity, through the installed scheduler (virtual time in tests);
//  - bodies capped while they download (the announced length is checked first), never buffered whole
//    beyond the cap; streamed bodies are handed over and not kept.
// Known limit of QtNetwork: a chunked answer whose connection closes in the same breath as a chunk may,
// now and then, be reported complete; a body cut short with a known length is always an error.
// Destroying it (on the main thread) aborts what is in flight, without calling any handler.
//
//   QtHttpTransport transport;
//   auto task = transport.send(request, [](HttpOutcome outcome) { ... });
class QtHttpTransport final : public HttpTransport {
public:
    QtHttpTransport();
    ~QtHttpTransport() override;
    QtHttpTransport(const QtHttpTransport&) = delete;
    QtHttpTransport& operator=(const QtHttpTransport&) = delete;

    HttpTaskPtr send(HttpRequest request, Completion completion) override;
    HttpTaskPtr stream(HttpRequest request, HttpStreamHandlers handlers) override;

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

} // namespace molvan::http
