#include "support/FakeHttpTransport.h"

#include "platform/dispatch/Dispatch.h"

namespace molvan::test {

using namespace molvan::http;

FakeHttpTransport::FakeHttpTransport()
{
    HttpTransport::install(this);
}

FakeHttpTransport::~FakeHttpTransport()
{
    HttpTransport::install(nullptr);
}

HttpTaskPtr FakeHttpTransport::send(HttpRequest request, Completion completion)
{
    Call call;
    call.request = std::move(request);
    call.completion = std::move(completion);
    return record(std::move(call));
}

HttpTaskPtr FakeHttpTransport::stream(HttpRequest request, HttpStreamHandlers handlers)
{
    Call call;
    call.request = std::move(request);
    call.handlers = std::move(handlers);
    call.streamed = true;
    return record(std::move(call));
}

HttpTaskPtr FakeHttpTransport::record(Call call)
{
    auto shared = std::make_shared<Call>(std::move(call));
    shared->task = HttpTask::create();
    std::size_t index = 0;
    Responder responder;
    {
        std::lock_guard lock(m_mutex);
        index = m_calls.size();
        m_calls.push_back(shared);
        responder = m_responder;
    }
    if (responder) {
        std::weak_ptr<int> alive = m_alive;
        dispatch::onMain([this, alive, index, responder, request = shared->request, task = shared->task] {
            if (alive.expired() || task->isCancelled())
                return;
            if (auto outcome = responder(request))
                complete(index, std::move(*outcome));
        }, dispatch::Turn::later);
    }
    return shared->task;
}

void FakeHttpTransport::setResponder(Responder responder)
{
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

std::vector<HttpRequest> FakeHttpTransport::requests() const
{
    std::lock_guard lock(m_mutex);
    std::vector<HttpRequest> out;
    for (const auto& c : m_calls)
        out.push_back(c->request);
    return out;
}

std::size_t FakeHttpTransport::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_calls.size();
}

bool FakeHttpTransport::isPending(std::size_t index) const
{
    std::lock_guard lock(m_mutex);
    return index < m_calls.size() && !m_calls[index]->finished && !m_calls[index]->task->isCancelled();
}

bool FakeHttpTransport::isCancelled(std::size_t index) const
{
    std::lock_guard lock(m_mutex);
    return index < m_calls.size() && m_calls[index]->task->isCancelled();
}

void FakeHttpTransport::complete(std::size_t index, HttpOutcome outcome)
{
    std::shared_ptr<Call> call;
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_calls.size() || m_calls[index]->finished)
            return;
        call = m_calls[index];
        call->finished = true;
    }
    if (call->task->isCancelled())
        return;
    if (call->streamed) {
        if (call->handlers.onComplete)
            call->handlers.onComplete(std::move(outcome));
    } else if (call->completion) {
        call->completion(std::move(outcome));
    }
}

std::shared_ptr<FakeHttpTransport::Call> FakeHttpTransport::openCall(std::size_t index) const
{
    std::lock_guard lock(m_mutex);
    if (index >= m_calls.size() || m_calls[index]->finished)
        return nullptr;
    return m_calls[index];
}

void FakeHttpTransport::respond(std::size_t index, const HttpResponse& head)
{
    const auto call = openCall(index);
    if (!call)
        return;
    if (!call->task->isCancelled() && call->handlers.onResponse)
        call->handlers.onResponse(head);
}

void FakeHttpTransport::chunk(std::size_t index, std::string_view bytes)
{
    const auto call = openCall(index);
    if (!call)
        return;
    if (!call->task->isCancelled() && call->handlers.onChunk)
        call->handlers.onChunk(bytes);
}

HttpOutcome FakeHttpTransport::answer(int status, std::string body, HttpHeaders headers)
{
    HttpOutcome outcome;
    outcome.response = HttpResponse{.statusCode = status, .headers = std::move(headers), .url = {}};
    outcome.body = std::move(body);
    return outcome;
}

HttpOutcome FakeHttpTransport::failure(HttpErrorKind kind, std::optional<HttpResponse> head)
{
    HttpOutcome outcome;
    outcome.response = std::move(head);
    outcome.error = std::make_shared<HttpError>(kind, "scripted by the test");
    return outcome;
}

} // namespace molvan::test
