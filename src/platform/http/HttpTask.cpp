#include "platform/http/HttpTask.h"

#include "platform/dispatch/Dispatch.h"

#include <utility>

namespace molvan::http {

std::shared_ptr<HttpTask> HttpTask::create(std::function<void()> onCancel)
{
    return std::shared_ptr<HttpTask>(new HttpTask(std::move(onCancel)));
}

HttpTask::HttpTask(std::function<void()> onCancel)
    : m_onCancel(std::move(onCancel))
{
}

void HttpTask::cancel()
{
    if (m_cancelled.exchange(true))
        return;
    std::function<void()> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = std::exchange(m_onCancel, nullptr);
    }
    dispatch::onMain(std::move(hook));
}

void HttpTask::setCancelHandler(std::function<void()> onCancel)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_cancelled.load()) {
            m_onCancel = std::move(onCancel);
            return;
        }
    }
    // Cancelled before the transfer got its hook: abort it straight away.
    dispatch::onMain(std::move(onCancel));
}

} // namespace molvan::http
