#pragma once

#include "molvan/Error.h"
#include "platform/dispatch/Dispatch.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace molvan {

namespace detail {
// How the engine reports a step that completed with an error: a minor-bug report, one "Error: " log line
// and the `onError` event on the bus. Lives in SequenceProcessor.cpp so the template stays free of the
// bus and the logger.
void reportStepFailure(const ErrorPtr& error);
} // namespace detail

// An ordered list of named steps over one context, run one step at a time.
//
// Each step (a `Callback`) gets the context and a completion; it calls the completion once, with an error
// or without. Without an error the next step starts; the first error is reported (see
// detail::reportStepFailure) and stops the list. After the last step the optional final callback runs.
// The step that follows is fixed when the current one starts. After a completion the run continues on
// the list's queue: at once when there is no queue, or when the queue is the main queue and the completion
// came on the main thread; otherwise on a later turn of that queue.
//
// `stop` ends the runs in progress: a completion of their steps that comes later continues nothing (no
// next step, no error report, no final callback). The engine stops its lists when a session is torn
// down, so no step of an ended session runs into the next one. (A second `go` does not stop the first
// run: both go on over the one cursor.)
//
//   auto list = SequenceProcessor<State>::create({std::make_shared<AuthenticateStep>(), ...},
//                                                &dispatch::Queue::main());
//   list->go(State::shared(), finalCallback);
template<typename Context>
class SequenceProcessor final : public std::enable_shared_from_this<SequenceProcessor<Context>> {
public:
    using ContextPtr = std::shared_ptr<Context>;
    // A step's completion. An empty function is an absent completion (the last step of a list without a
    // final callback gets none).
    using Completion = std::function<void(ErrorPtr)>;

    // One named step: a body, an optional context of its own (which replaces the run's context for this
    // step only) and a name, which is its id.
    class Callback {
    public:
        using Function = std::function<void(ContextPtr, Completion)>;

        Callback(ContextPtr context, std::optional<std::string> name, Function function)
            : m_function(std::move(function))
            , m_context(std::move(context))
            , m_name(std::move(name))
        {
        }
        virtual ~Callback() = default;
        Callback(const Callback&) = delete;
        Callback& operator=(const Callback&) = delete;

        [[nodiscard]] const Function& function() const { return m_function; }
        void setFunction(Function function) { m_function = std::move(function); }
        [[nodiscard]] const ContextPtr& context() const { return m_context; }
        void setContext(ContextPtr context) { m_context = std::move(context); }
        [[nodiscard]] const std::optional<std::string>& name() const { return m_name; }
        void setName(std::optional<std::string> name) { m_name = std::move(name); }

        // The name; a nameless callback (the final callbacks) has the empty id.
        [[nodiscard]] std::string id() const { return m_name.value_or(std::string()); }
        // "<address as decimal>: Sequence<>.Callback(<id>)"
        [[nodiscard]] std::string description() const
        {
            return std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ": Sequence<>.Callback(" + id() + ")";
        }

    private:
        Function m_function;
        ContextPtr m_context;
        std::optional<std::string> m_name;
    };

    using CallbackPtr = std::shared_ptr<Callback>;
    // A step rewriter applied to every step just before it starts.
    using Listener = std::function<CallbackPtr(CallbackPtr, ContextPtr)>;

    // `queue` may be null: the run then continues on whatever thread completed the previous step.
    [[nodiscard]] static std::shared_ptr<SequenceProcessor> create(std::vector<CallbackPtr> callbacks,
                                                                   const dispatch::Queue* queue = nullptr)
    {
        return std::shared_ptr<SequenceProcessor>(new SequenceProcessor(std::move(callbacks), queue));
    }

    [[nodiscard]] const std::vector<CallbackPtr>& callbacks() const { return m_callbacks; }
    // Changes apply to the next run, never to the one in progress.
    void setCallbacks(std::vector<CallbackPtr> callbacks) { m_callbacks = std::move(callbacks); }
    [[nodiscard]] std::vector<CallbackPtr>& mutableCallbacks() { return m_callbacks; }
    [[nodiscard]] const CallbackPtr& postSequenceCallback() const { return m_postSequenceCallback; }
    [[nodiscard]] const std::vector<Listener>& listeners() const { return m_listeners; }
    void setListeners(std::vector<Listener> listeners) { m_listeners = std::move(listeners); }
    [[nodiscard]] const dispatch::Queue* queue() const { return m_queue; }

    // Starts a run from the first step of the current callbacks. The first step runs on the calling
    // thread, inside this call. An empty list runs nothing, not even the final callback.
    void go(ContextPtr context, CallbackPtr postCallback = nullptr)
    {
        m_postSequenceCallback = std::move(postCallback);
        m_iterator = Cursor{m_callbacks, 0};
        CallbackPtr first = applyListeners(takeFromCursor(), context);
        if (!first)
            return;
        Completion completion = makeNext(context);
        start(first, context, std::move(completion));
    }

    // Ends the runs in progress, if any; the callbacks stay for the next run.
    void stop()
    {
        ++m_run;
        m_iterator.reset();
        m_postSequenceCallback = nullptr;
    }

    // The completion for the step about to start: it holds the step that follows (fetched now) and the
    // run's context. Absent when nothing follows.
    [[nodiscard]] Completion makeNext(ContextPtr context)
    {
        CallbackPtr next = takeFromCursor();
        if (!next) {
            if (!m_postSequenceCallback)
                return {};
            next = std::move(m_postSequenceCallback);
            m_postSequenceCallback = nullptr;
        }
        auto self = this->shared_from_this();
        return [self, run = m_run.load(), next = std::move(next), context = std::move(context)](ErrorPtr error) {
            self->completed(run, next, context, std::move(error));
        };
    }

    [[nodiscard]] CallbackPtr applyListeners(CallbackPtr step, const ContextPtr& context) const
    {
        for (const auto& listener : m_listeners) {
            if (!step)
                break;
            step = listener(step, context);
        }
        return step;
    }

private:
    struct Cursor {
        std::vector<CallbackPtr> steps;
        std::size_t next = 0;
    };

    SequenceProcessor(std::vector<CallbackPtr> callbacks, const dispatch::Queue* queue)
        : m_callbacks(std::move(callbacks))
        , m_queue(queue)
    {
    }

    CallbackPtr takeFromCursor()
    {
        if (!m_iterator || m_iterator->next >= m_iterator->steps.size())
            return nullptr;
        return m_iterator->steps[m_iterator->next++];
    }

    static void start(const CallbackPtr& step, const ContextPtr& runContext, Completion completion)
    {
        if (!step->function())
            return;
        // Copy the body: a step may replace its own function while it runs.
        auto body = step->function();
        body(step->context() ? step->context() : runContext, std::move(completion));
    }

    void completed(std::uint64_t run, CallbackPtr next, ContextPtr context, ErrorPtr error)
    {
        auto self = this->shared_from_this();
        auto continuation = [self, run, next = std::move(next), context = std::move(context), error = std::move(error)]() {
            // Checked when the run would go on, not when the step completed: a stop in between counts.
            if (run != self->m_run)
                return;
            self->continueWith(next, context, error);
        };
        if (!m_queue || (m_queue->isMain() && dispatch::isMainThread()))
            continuation();
        else
            m_queue->async(std::move(continuation));
    }

    void continueWith(const CallbackPtr& held, const ContextPtr& context, const ErrorPtr& error)
    {
        if (error) {
            detail::reportStepFailure(error);
            return;
        }
        CallbackPtr step = applyListeners(held, context);
        if (!step)
            return;
        Completion completion = makeNext(context);
        start(step, context, std::move(completion));
    }

    std::vector<CallbackPtr> m_callbacks;
    CallbackPtr m_postSequenceCallback;
    std::vector<Listener> m_listeners;
    const dispatch::Queue* m_queue;
    std::optional<Cursor> m_iterator;
    // Moved on by every stop; a completion made before it is stale.
    // Atomic: a list without a queue continues on the thread that completed its step.
    std::atomic<std::uint64_t> m_run = 0;
};

} // namespace molvan
