#pragma once

#include "platform/http/HttpTransport.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace molvan::test {

// A transport that sends nothing: it records each request and answers with what the test scripts, so
// callers can be tested against outcomes a real server hardly gives (no response, no body, an error
// together with a response). It installs itself as HttpTransport::current() while it lives.
//
//   FakeHttpTransport fake;
//   fake.setResponder([](const http::HttpRequest&) { return FakeHttpTransport::answer(200, "{}"); });
//   // ... or leave requests pending and finish them one by one:
//   fake.complete(0, FakeHttpTransport::failure(http::HttpErrorKind::timedOut));
class FakeHttpTransport final : public http::HttpTransport {
public:
    // Returns the outcome for a request, or nothing to leave it pending.
    using Responder = std::function<std::optional<http::HttpOutcome>(const http::HttpRequest&)>;

    FakeHttpTransport();
    ~FakeHttpTransport() override;

    http::HttpTaskPtr send(http::HttpRequest request, Completion completion) override;
    http::HttpTaskPtr stream(http::HttpRequest request, http::HttpStreamHandlers handlers) override;

    // Answers each later request; like the real transport, on a later turn of the main queue.
    void setResponder(Responder responder);

    // Every request so far, in order of sending.
    [[nodiscard]] std::vector<http::HttpRequest> requests() const;
    [[nodiscard]] std::size_t requestCount() const;
    [[nodiscard]] bool isPending(std::size_t index) const;
    [[nodiscard]] bool isCancelled(std::size_t index) const;

    // Finishes the request at `index` now (on the calling, main thread); nothing when it is finished
    // already or cancelled. For a stream the outcome goes to onComplete.
    void complete(std::size_t index, http::HttpOutcome outcome);
    // Stream requests: the head, then body chunks, then complete().
    void respond(std::size_t index, const http::HttpResponse& head);
    void chunk(std::size_t index, std::string_view bytes);

    // A complete answer.
    [[nodiscard]] static http::HttpOutcome answer(int status, std::string body = {}, http::HttpHeaders headers = {});
    // A failed transfer, optionally after the head had arrived.
    [[nodiscard]] static http::HttpOutcome failure(http::HttpErrorKind kind,
                                                   std::optional<http::HttpResponse> head = std::nullopt);

private:
    struct Call {
        http::HttpRequest request;
        http::HttpTaskPtr task;
        Completion completion;
        http::HttpStreamHandlers handlers;
        bool streamed = false;
        bool finished = false;
    };

    http::HttpTaskPtr record(Call call);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Call>> m_calls;
    Responder m_responder;
    // Queued answers check it, so a fake destroyed meanwhile is not touched.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace molvan::test
