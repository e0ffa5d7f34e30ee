#include "FakeLoggerTransport.h"

#include "platform/dispatch/Dispatch.h"

namespace molvan::test {

FakeLoggerTransport::FakeLoggerTransport() { http::HttpTransport::install(this); }
FakeLoggerTransport::~FakeLoggerTransport() { http::HttpTransport::install(nullptr); }

http::HttpTaskPtr FakeLoggerTransport::send(http::HttpRequest request, Completion completion)
{
    m_requests.push_back(request);
    if (onRequest)
        onRequest(m_requests.back());
    if (m_holding)
        m_held.push_back(std::move(completion));
    else
        answer(std::move(completion));
    return http::HttpTask::create();
}

http::HttpTaskPtr FakeLoggerTransport::stream(http::HttpRequest, http::HttpStreamHandlers handlers)
{
    dispatch::onMain([handlers] {
        if (handlers.onComplete)
            handlers.onComplete({ std::nullopt, std::nullopt,
                std::make_shared<http::HttpError>(http::HttpErrorKind::invalidRequest, "not supported here") });
    }, dispatch::Turn::later);
    return http::HttpTask::create();
}

void FakeLoggerTransport::release()
{
    m_holding = false;
    auto held = std::move(m_held);
    m_held.clear();
    for (auto& c : held)
        answer(std::move(c));
}

void FakeLoggerTransport::answer(Completion completion)
{
    Answer a = m_default;
    if (!m_script.empty()) {
        a = m_script.front();
        m_script.pop_front();
    }
    dispatch::onMain([a, completion = std::move(completion)] {
        http::HttpOutcome outcome;
        if (a.fail) {
            outcome.error = std::make_shared<http::HttpError>(http::HttpErrorKind::cannotConnect, "connection refused");
        } else {
            http::HttpResponse response;
            response.statusCode = a.status;
            outcome.response = response;
            outcome.body = "{}";
        }
        completion(std::move(outcome));
    }, dispatch::Turn::later);
}

} // namespace molvan::test
