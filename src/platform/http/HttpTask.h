#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace molvan::http {

// The handle of a request in flight. Dropping it does not cancel the request. cancel() means "no longer
// interested": once it has returned on the main thread, no handler of the request is called any more
// (called from another thread, a delivery already running on the main thread may still finish).
//
//   auto task = transport.stream(request, handlers);
//   task->cancel(); // closes the connection; no more chunks, no completion
class HttpTask {
public:
    // `onCancel` aborts the transfer; it runs once, on the main thread.
    static std::shared_ptr<HttpTask> create(std::function<void()> onCancel = {});

    HttpTask(const HttpTask&) = delete;
    HttpTask& operator=(const HttpTask&) = delete;

    // Callable from any thread, any number of times.
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled.load(); }

    // For transports: replaces the abort hook (e.g. once the transfer has really started).
    void setCancelHandler(std::function<void()> onCancel);

private:
    explicit HttpTask(std::function<void()> onCancel);

    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::function<void()> m_onCancel;
};

using HttpTaskPtr = std::shared_ptr<HttpTask>;

} // namespace molvan::http
