#pragma once

#include "platform/http/HttpTransport.h"

#include <deque>
#include <functional>
#include <vector>

namespace molvan::test {

// An HTTP transport for the upload tests: records each request and answers it, on a later main-queue turn,
// with the next scripted answer (default 200 "{}"). `hold()` keeps answers back until `release()`, to look
// at what is in flight.
class FakeLoggerTransport final : public http::HttpTransport {
public:
    struct Answer {
        int status = 200;
        bool fail = false; // a transfer failure instead of a response
    };

    FakeLoggerTransport();
    ~FakeLoggerTransport() override;

    http::HttpTaskPtr send(http::HttpRequest request, Completion completion) override;
    http::HttpTaskPtr stream(http::HttpRequest request, http::HttpStreamHandlers handlers) override;

    void script(std::vector<Answer> answers) { m_script.assign(answers.begin(), answers.end()); }
    void setDefault(Answer answer) { m_default = answer; }
    void hold() { m_holding = true; }
    void release();

    [[nodiscard]] const std::vector<http::HttpRequest>& requests() const { return m_requests; }
    [[nodiscard]] std::size_t held() const { return m_held.size(); }
    // Called with each request as it arrives (before the answer).
    std::function<void(const http::HttpRequest&)> onRequest;

private:
    void answer(Completion completion);

    std::vector<http::HttpRequest> m_requests;
    std::deque<Answer> m_script;
    Answer m_default;
    bool m_holding = false;
    std::vector<Completion> m_held;
};

} // namespace molvan::test
