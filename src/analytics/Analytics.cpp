#include "analytics/Analytics.h"

#include "analytics/AnalyticsUploader.h"
#include "analytics/JsonText.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Redact.h"
#include "platform/notifications/AppNotifications.h"

#include <QUuid>

#include <deque>
#include <mutex>

namespace molvan {

namespace {

using Pending = std::variant<TrackingEntry, AnalyticsVTRAEvent>;
constexpr std::size_t maxPendingLgq = 16;

// What every batch of a configuration shares: where it goes and its context's text. Worked out when a
// batch is first taken under the configuration and kept until the configuration changes; a page change
// installs the same configuration again, and each batch built the context anew.
struct Sending {
    AnalyticsUploader::Target target;
    std::string context;
};

struct Statics {
    std::mutex mutex;
    AnalyticsConfig config;
    std::shared_ptr<const Sending> sending; // for `config`, made when first needed
    // Dropped from the front once full, so a queue: a vector would move every entry along each time.
    std::deque<Pending> pending;
    std::vector<LogServiceRecord> pendingLgq;
    std::optional<platform::TimePoint> start;
    bool lgqLogged = false;
    bool flushScheduled = false;
    bool droppedNoted = false;
    bool observingResign = false;
    std::uint64_t generation = 0;
    Analytics::Observer observer;
};

Statics& statics()
{
    static Statics s;
    return s;
}

bool configured(const AnalyticsConfig& config)
{
    return config.serverURL && config.serverURL->isValid() && !config.serverURL->isEmpty();
}

platform::TimePoint now()
{
    return platform::Scheduler::current().now();
}

// Milliseconds since the analytics start, which is the first time the analytics are used in the process.
std::int64_t sinceStart(Statics& s)
{
    const auto t = now();
    if (!s.start)
        s.start = t;
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - *s.start).count();
}

std::optional<std::string> text(std::optional<TrackingViewName> code)
{
    return code ? std::optional<std::string>(std::string(toString(*code))) : std::nullopt;
}

std::optional<std::string> safe(std::optional<std::string> value)
{
    return value ? std::optional<std::string>(redact::text(*value)) : std::nullopt;
}

// The JSON text of a record or batch (see jsontext: a bad byte becomes U+FFFD).
std::string jsonText(const nlohmann::json& value)
{
    return jsontext::dump(value);
}

AnalyticsUploader::Target targetOf(const AnalyticsConfig& config)
{
    AnalyticsUploader::Target target;
    target.server = config.serverURL.value_or(QUrl());
    target.userAgent = config.userAgent;
    if (config.cacheFolderURL && config.cacheFolderURL->isLocalFile())
        target.folder = config.cacheFolderURL->toLocalFile();
    return target;
}

// The installed configuration's target and context (the lock held).
std::shared_ptr<const Sending> sendingFor(Statics& s)
{
    if (!s.sending)
        s.sending = std::make_shared<const Sending>(Sending { targetOf(s.config), jsonText(s.config.context()) });
    return s.sending;
}

// The installed configuration changed (the lock held).
void configChanged(Statics& s)
{
    s.sending.reset();
}

void flushOnMain();

void afterRecord(Statics& s, std::unique_lock<std::mutex>& lock, const AnalyticsRecord& record)
{
    const bool isConfigured = configured(s.config);
    const bool full = s.pending.size() >= Analytics::batchSize;
    bool schedule = false;
    if (isConfigured && !full && !s.flushScheduled) {
        s.flushScheduled = true;
        schedule = true;
    }
    const auto generation = s.generation;
    auto observer = s.observer;
    lock.unlock();

    if (observer)
        observer(record);
    if (Log::wanted(LogLevel::log, LogAudience::firstParty, LogGating::debugging)) {
        std::string line;
        if (const auto* entry = std::get_if<TrackingEntry>(&record))
            line = jsonText(entry->toJson());
        else if (const auto* event = std::get_if<AnalyticsVTRAEvent>(&record))
            line = jsonText(event->toJson());
        else if (const auto* lgq = std::get_if<LogServiceRecord>(&record))
            line = jsonText(lgq->toJson());
        molvan::log(LogLevel::log, { "TRACKING EVENT::", line });
    }

    if (isConfigured && full) {
        dispatch::onMain(flushOnMain);
    } else if (schedule) {
        platform::Scheduler::current().schedule(platform::seconds(Analytics::flushDelaySeconds), [generation] {
            auto& st = statics();
            {
                std::lock_guard guard(st.mutex);
                if (st.generation != generation)
                    return;
                st.flushScheduled = false;
            }
            flushOnMain();
        });
    }
}

void record(TrackingEntry entry)
{
    auto& s = statics();
    std::unique_lock lock(s.mutex);
    entry.t = sinceStart(s);
    s.pending.emplace_back(entry);
    if (s.pending.size() > Analytics::maxPending) {
        s.pending.erase(s.pending.begin());
        if (!s.droppedNoted) {
            s.droppedNoted = true;
            molvan::log(LogLevel::warn, { "Analytics: no server configured; dropping the oldest pending entries" });
        }
    }
    afterRecord(s, lock, AnalyticsRecord(std::move(entry)));
}

// What was recorded under one configuration, with that configuration: it is sent there and nowhere else.
struct Taken {
    std::deque<Pending> pending;
    std::vector<LogServiceRecord> lgq;
    std::shared_ptr<const Sending> sending;
    platform::TimePoint start;
};

// Takes what is pending (the lock held). Without a server nothing is taken, and with nothing pending
// there is nothing to take.
std::optional<Taken> take(Statics& s)
{
    if (!configured(s.config))
        return std::nullopt; // nothing is cached or sent without a server
    (void)sinceStart(s);
    if (s.pending.empty() && s.pendingLgq.empty())
        return std::nullopt;
    Taken taken;
    taken.pending.swap(s.pending);
    taken.lgq.swap(s.pendingLgq);
    taken.sending = sendingFor(s);
    taken.start = *s.start;
    return taken;
}

void send(const Taken& taken);

void flushOnMain()
{
    auto& s = statics();
    std::optional<Taken> taken;
    {
        std::lock_guard lock(s.mutex);
        taken = take(s);
    }
    if (taken)
        send(*taken);
}

// The bodies are the text the JSON library writes for {"context":..., "lgq":...} and {"batchId":...,
// "context":..., "events":[...]}, written directly: building each batch as a JSON tree and writing that
// out was most of the analytics' work on every page change.
void send(const Taken& taken)
{
    const auto& [pending, lgq, sending, start] = taken;
    auto& uploader = AnalyticsUploader::shared();
    const auto& [target, context] = *sending;
    for (const auto& record : lgq) {
        std::string body = "{";
        jsontext::appendKey(body, "context", true);
        body += context;
        jsontext::appendKey(body, "lgq");
        body += jsonText(record.toJson());
        body += '}';
        uploader.enqueue(std::move(body), target);
    }
    for (std::size_t from = 0; from < pending.size(); from += Analytics::batchSize) {
        const auto to = std::min(pending.size(), from + Analytics::batchSize);
        std::string body;
        body.reserve(context.size() + 96 + (to - from) * 320);
        body += '{';
        jsontext::appendKey(body, "batchId", true);
        jsontext::appendString(body, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
        jsontext::appendKey(body, "context");
        body += context;
        jsontext::appendKey(body, "events");
        body += '[';
        for (std::size_t i = from; i < to; ++i) {
            if (i != from)
                body += ',';
            if (const auto* event = std::get_if<AnalyticsVTRAEvent>(&pending[i])) {
                event->appendJson(body,
                    std::chrono::duration_cast<std::chrono::milliseconds>(event->timestamp - start).count());
            } else {
                std::get<TrackingEntry>(pending[i]).appendJson(body);
            }
        }
        body += "]}";
        uploader.enqueue(std::move(body), target);
    }
}

TrackingEntry makeEntry(TrackingEntryType type, TrackingEventName name, CodeLocation where,
    std::optional<TrackingOutcome> outcome, std::optional<std::string> state, std::optional<std::string> message,
    std::optional<TrackingViewName> first, std::optional<TrackingViewName> second)
{
    TrackingEntry e;
    e.type = type;
    e.name = toString(name);
    if (outcome)
        e.outcome = std::string(toString(*outcome));
    e.state = std::move(state);
    e.info = safe(std::move(message));
    e.screen = text(first);
    e.element = text(second);
    e.location = std::move(where);
    return e;
}

std::optional<std::string> stateText(std::optional<TrackingState> state)
{
    return state ? std::optional<std::string>(std::string(toString(*state))) : std::nullopt;
}

} // namespace

void Analytics::track(TrackingEventName name, CodeLocation where, std::optional<TrackingOutcome> outcome,
    std::optional<TrackingState> state, std::optional<std::string> message, std::optional<TrackingViewName> firstView,
    std::optional<TrackingViewName> secondView)
{
    record(makeEntry(TrackingEntryType::generic, name, std::move(where), outcome, stateText(state), std::move(message),
        firstView, secondView));
}

void Analytics::trackClick(TrackingEventName name, CodeLocation where, std::optional<TrackingOutcome> outcome,
    std::optional<TrackingState> state, std::optional<std::string> message, std::optional<TrackingViewName> screen,
    std::optional<TrackingViewName> element)
{
    record(makeEntry(TrackingEntryType::click, name, std::move(where), outcome, stateText(state), std::move(message),
        screen, element));
}

void Analytics::trackImpression(TrackingEventName name, CodeLocation where, std::optional<TrackingOutcome> outcome,
    std::optional<TrackingState> state, std::optional<std::string> message, std::optional<TrackingViewName> screen,
    std::optional<TrackingViewName> element, std::optional<std::string> debugId)
{
    auto e = makeEntry(TrackingEntryType::impression, name, std::move(where), outcome, stateText(state),
        std::move(message), screen, element);
    e.debugId = std::move(debugId);
    record(std::move(e));
}

void Analytics::trackTransition(TrackingEventName name, CodeLocation where, std::optional<TrackingOutcome> outcome,
    std::optional<TrackingStateText> state, std::optional<std::string> text, TransitionDetails details)
{
    auto e = makeEntry(TrackingEntryType::transition, name, std::move(where), outcome,
        state ? std::optional<std::string>(state->text()) : std::nullopt, std::move(text), std::nullopt, std::nullopt);
    e.fallbackReason = safe(std::move(details.fallbackReason));
    e.fallbackCategory = safe(std::move(details.fallbackCategory));
    e.fromScreen = molvan::text(details.fromScreen);
    e.toScreen = molvan::text(details.toScreen);
    e.debugId = std::move(details.debugId);
    for (auto& extra : details.extras)
        e.extras.push_back(redact::text(extra));
    record(std::move(e));
}

void Analytics::trackError(std::string errorType, std::optional<std::string> message, CodeLocation where,
    ErrorRequestFacts facts)
{
    TrackingEntry e;
    e.type = TrackingEntryType::error;
    e.errorType = std::move(errorType);
    e.info = safe(std::move(message));
    e.requestMethod = std::move(facts.method);
    e.requestUrl = std::move(facts.url);
    e.statusCode = facts.statusCode;
    e.debugId = std::move(facts.debugId);
    e.location = std::move(where);
    record(std::move(e));
}

bool Analytics::isConfigured()
{
    auto& s = statics();
    std::lock_guard lock(s.mutex);
    return configured(s.config);
}

AnalyticsConfig Analytics::getConfig()
{
    auto& s = statics();
    std::lock_guard lock(s.mutex);
    return s.config;
}

void Analytics::set(AnalyticsConfig config)
{
    auto& s = statics();
    bool observe = false;
    {
        std::lock_guard lock(s.mutex);
        if (!(s.config == config)) {
            s.config = std::move(config);
            configChanged(s);
        }
        (void)sinceStart(s);
        if (!s.observingResign) {
            s.observingResign = true;
            observe = true;
        }
    }
    if (observe)
        platform::AppNotifications::addObserver(platform::AppNotification::willResignActive, [] { Analytics::flush(); });
    dispatch::onMain([] {
        std::shared_ptr<const Sending> sending;
        {
            auto& st = statics();
            std::lock_guard lock(st.mutex);
            if (!configured(st.config))
                return;
            sending = sendingFor(st);
        }
        AnalyticsUploader::shared().resendCached(sending->target);
        flushOnMain();
    });
}

void Analytics::beginConfiguration()
{
    auto& s = statics();
    std::optional<Taken> previous;
    {
        std::lock_guard lock(s.mutex);
        // What the previous configuration recorded and has not sent yet is its own: it goes to that
        // configuration's server with that configuration's context, or, without a server, nowhere.
        previous = take(s);
        s.pending.clear();
        s.pendingLgq.clear();
        s.config.clearCarriedOverFields();
        configChanged(s);
        s.lgqLogged = false;
    }
    if (previous)
        dispatch::onMain([previous = std::move(*previous)] { send(previous); });
}

void Analytics::logLgqEvent(std::string merchantId, std::string checkoutToken, std::string universalLink,
    bool jsSession)
{
    auto& s = statics();
    std::unique_lock lock(s.mutex);
    if (s.lgqLogged) {
        lock.unlock();
        molvan::log(LogLevel::log, { "Analytics: log-service record already logged for this configuration" });
        return;
    }
    s.lgqLogged = true;
    (void)sinceStart(s);
    LogServiceRecord record { std::move(merchantId), std::move(checkoutToken), redact::url(universalLink), jsSession,
        now() };
    s.pendingLgq.push_back(record);
    if (s.pendingLgq.size() > maxPendingLgq)
        s.pendingLgq.erase(s.pendingLgq.begin());
    auto observer = s.observer;
    lock.unlock();
    if (observer)
        observer(AnalyticsRecord(record));
    molvan::log(LogLevel::log, { "TRACKING EVENT::", jsonText(record.toJson()) });
    flush();
}

void Analytics::log(const AnalyticsVTRAEvent& event)
{
    auto& s = statics();
    std::unique_lock lock(s.mutex);
    (void)sinceStart(s);
    AnalyticsVTRAEvent e = event;
    e.timestamp = now();
    s.pending.emplace_back(e);
    if (s.pending.size() > maxPending)
        s.pending.erase(s.pending.begin());
    afterRecord(s, lock, AnalyticsRecord(e));
    flush();
}

void Analytics::flush()
{
    dispatch::onMain(flushOnMain);
}

std::size_t Analytics::pendingCount()
{
    auto& s = statics();
    std::lock_guard lock(s.mutex);
    return s.pending.size() + s.pendingLgq.size();
}

Analytics::Observer Analytics::setObserver(Observer observer)
{
    auto& s = statics();
    std::lock_guard lock(s.mutex);
    auto previous = std::move(s.observer);
    s.observer = std::move(observer);
    return previous;
}

void Analytics::resetForTesting()
{
    auto& s = statics();
    {
        std::lock_guard lock(s.mutex);
        s.config = AnalyticsConfig {};
        configChanged(s);
        s.pending.clear();
        s.pendingLgq.clear();
        s.start.reset();
        s.lgqLogged = false;
        s.flushScheduled = false;
        s.droppedNoted = false;
        ++s.generation;
    }
    AnalyticsUploader::shared().reset();
}

} // namespace molvan
