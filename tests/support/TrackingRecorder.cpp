#include "support/TrackingRecorder.h"

namespace molvan::test {

std::shared_ptr<TrackingRecorder> TrackingRecorder::install()
{
    std::shared_ptr<TrackingRecorder> recorder(new TrackingRecorder);
    TrackingService::install(recorder);
    return recorder;
}

TrackingRecorder::~TrackingRecorder() = default;

std::vector<TrackingRecorder::Call> TrackingRecorder::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<TrackingRecorder::Call> TrackingRecorder::withMethod(const std::string& method) const
{
    std::vector<Call> out;
    for (auto& c : calls())
        if (c.method == method)
            out.push_back(c);
    return out;
}

std::vector<TrackingRecorder::Call> TrackingRecorder::named(const std::string& name) const
{
    std::vector<Call> out;
    for (auto& c : calls())
        if (c.name == name)
            out.push_back(c);
    return out;
}

void TrackingRecorder::clear()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void TrackingRecorder::add(Call call)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void TrackingRecorder::track(EntryKind kind, const std::string& event, const CodeLocation& where,
                             std::optional<std::string> outcome, std::optional<std::string> state,
                             std::optional<std::string> message, std::optional<std::string> firstView,
                             std::optional<std::string> secondView)
{
    Call c;
    c.method = "track";
    c.name = event;
    c.kind = kind;
    c.outcome = std::move(outcome);
    c.state = std::move(state);
    c.message = std::move(message);
    c.firstView = std::move(firstView);
    c.secondView = std::move(secondView);
    c.where = where;
    add(std::move(c));
}

void TrackingRecorder::trackTransition(const std::string& name, const CodeLocation& where, const std::string& outcome,
                                       const std::string& state, const std::string& text)
{
    Call c;
    c.method = "trackTransition";
    c.name = name;
    c.outcome = outcome;
    c.state = state;
    c.message = text;
    c.where = where;
    add(std::move(c));
}

namespace {
TrackingRecorder::Call report(const char* method, std::optional<std::string> message, ErrorPtr error, const CodeLocation& where)
{
    TrackingRecorder::Call c;
    c.method = method;
    c.message = std::move(message);
    c.error = std::move(error);
    c.where = where;
    return c;
}
} // namespace

void TrackingRecorder::bug(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where)
{
    add(report("bug", std::move(message), std::move(error), where));
}

void TrackingRecorder::config(const std::string& message, ErrorPtr error, bool notifyHost, const CodeLocation& where)
{
    auto c = report("config", message, std::move(error), where);
    c.notifyHost = notifyHost;
    add(std::move(c));
}

void TrackingRecorder::network(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where)
{
    add(report("network", std::move(message), std::move(error), where));
}

void TrackingRecorder::user(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where)
{
    add(report("user", std::move(message), std::move(error), where));
}

namespace {
TrackingRecorder::Call app(const char* method, bool success, std::optional<std::string> reason, const CodeLocation& where)
{
    TrackingRecorder::Call c;
    c.method = method;
    c.success = success;
    c.reason = std::move(reason);
    c.where = where;
    return c;
}
} // namespace

void TrackingRecorder::didUpdateClientConfig(bool success, std::optional<std::string> reason, const CodeLocation& where)
{
    add(app("didUpdateClientConfig", success, std::move(reason), where));
}

void TrackingRecorder::eligibilityCheck(bool success, const std::string& message, const CodeLocation& where)
{
    auto c = app("eligibilityCheck", success, std::nullopt, where);
    c.message = message;
    add(std::move(c));
}

void TrackingRecorder::willUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where)
{
    add(app("willUpgradeLSAT", success, std::move(reason), where));
}

void TrackingRecorder::didUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where)
{
    add(app("didUpgradeLSAT", success, std::move(reason), where));
}

void TrackingRecorder::willFallBackToWeb(const std::string& state, const std::string& reason, const std::string& category,
                                         const std::string& message, std::optional<std::string> debugId,
                                         const CodeLocation& where)
{
    Call c;
    c.method = "willFallBackToWeb";
    c.state = state;
    c.reason = reason;
    c.category = category;
    c.message = message;
    c.debugId = std::move(debugId);
    c.where = where;
    add(std::move(c));
}

void TrackingRecorder::profileShown(const CodeLocation& where)
{
    add(app("profileShown", true, std::nullopt, where));
}

} // namespace molvan::test
