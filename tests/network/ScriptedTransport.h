#pragma once

#include "platform/dispatch/Dispatch.h"
#include "platform/http/HttpTransport.h"

#include <deque>
#include <mutex>
#include <vector>

namespace molvan::test {

// A transport that answers each request with the next scripted outcome (on a later turn of the main
// queue, as the real one does) and keeps every request it was given. Installed while it lives.
class ScriptedTransport final : public http::HttpTransport {
public:
    ScriptedTransport() { http::HttpTransport::install(this); }
    ~ScriptedTransport() override { http::HttpTransport::install(nullptr); }

    void answer(http::HttpOutcome outcome)
    {
        std::lock_guard lock(m_mutex);
        m_outcomes.push_back(std::move(outcome));
    }
    // Requests may come from any thread (the plain fetch path starts on its fetch queue).
    std::vector<http::HttpRequest> sent() const
    {
        std::lock_guard lock(m_mutex);
        return requests;
    }

    http::HttpTaskPtr send(http::HttpRequest request, Completion completion) override
    {
        http::HttpOutcome outcome;
        {
            std::lock_guard lock(m_mutex);
            requests.push_back(std::move(request));
            if (!m_outcomes.empty()) {
                outcome = std::move(m_outcomes.front());
                m_outcomes.pop_front();
            }
        }
        dispatch::onMain([completion = std::move(completion), outcome = std::move(outcome)] { completion(outcome); }, dispatch::Turn::later);
        return http::HttpTask::create();
    }
    http::HttpTaskPtr stream(http::HttpRequest, http::HttpStreamHandlers) override { return http::HttpTask::create(); }

    std::vector<http::HttpRequest> requests;

private:
    mutable std::mutex m_mutex;
    std::deque<http::HttpOutcome> m_outcomes;
};

inline http::HttpOutcome answerWith(int status, std::optional<std::string> body, http::HttpHeaders headers = {})
{
    http::HttpResponse response;
    response.statusCode = status;
    response.headers = std::move(headers);
    response.url = QUrl("https://www.molvan.com/graphql");
    return {response, std::move(body), nullptr};
}

} // namespace molvan::test
