#pragma once

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/HttpTask.h"

#include <functional>
#include <string_view>

namespace molvan::http {

// Handlers of a streamed request (server-sent events and other long answers), all called on the main
// thread, in this order: onResponse once when the head has arrived, onChunk with the body's bytes as
// they arrive, onComplete once at the end. The outcome handed to onComplete has no body: it went through
// onChunk. Any handler may be empty.
struct HttpStreamHandlers {
    std::function<void(const HttpResponse&)> onResponse;
    std::function<void(std::string_view chunk)> onChunk;
    std::function<void(HttpOutcome)> onComplete;
};

// Sends HTTP requests. Pure virtual so that tests can put a fake in its place; the real one is
// QtHttpTransport. Every method may be called from any thread; every handler runs on the main thread,
// never inside the call that started the request, and the completion runs exactly once unless the task
// is cancelled first.
//
//   auto& transport = HttpTransport::current();
//   transport.send({.method = "GET", .url = QUrl("https://host/a")}, [](HttpOutcome outcome) {
//       if (outcome.error) return showError(outcome.error->description());
//       use(outcome.response->statusCode, *outcome.body);
//   });
class HttpTransport {
public:
    using Completion = std::function<void(HttpOutcome)>;

    virtual ~HttpTransport() = default;

    // Sends the request and buffers the whole body (at most request.maxBodySize bytes).
    virtual HttpTaskPtr send(HttpRequest request, Completion completion) = 0;
    // Sends the request and hands the body over in chunks as they arrive, without buffering it.
    virtual HttpTaskPtr stream(HttpRequest request, HttpStreamHandlers handlers) = 0;

    // The process's transport: the installed one, else a shared QtHttpTransport.
    [[nodiscard]] static HttpTransport& current();
    // Installs a transport for the whole process (tests); nullptr puts the shared one back.
    static void install(HttpTransport* transport);
};

} // namespace molvan::http
