#include "platform/rtdb/RealtimeDatabase.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/http/HttpPolicy.h"
#include "platform/http/HttpTransport.h"
#include "platform/rtdb/EventStreamParser.h"
#include "platform/rtdb/RtdbError.h"
#include "platform/rtdb/ValueCache.h"

#include <QUrlQuery>

#include <algorithm>
#include <charconv>
#include <vector>

namespace molvan::rtdb {

namespace {

constexpr std::size_t kMaxErrorBody = 64 * 1024;
constexpr int kMaxRedirects = 5;
// A stream is idle between keep-alives (about every half minute); only a much longer silence means the
// connection is dead.
constexpr platform::Duration kStreamIdleTimeout = platform::seconds(90);
// An ID token is not reused in its last minute.
constexpr auto kExpiryMargin = std::chrono::seconds(60);

std::string serverMessage(const std::string& body)
{
    auto doc = json::Document::parse(body, {.maxBytes = kMaxErrorBody, .maxDepth = 8});
    if (!doc)
        return {};
    const json::Value& v = *doc;
    if (v.is_object() && v.contains("error")) {
        const json::Value& e = v["error"];
        if (e.is_string())
            return e.get<std::string>().substr(0, 200);
        if (e.is_object() && e.contains("message") && e["message"].is_string())
            return e["message"].get<std::string>().substr(0, 200);
    }
    return {};
}

ErrorPtr statusError(int status, const std::string& body)
{
    std::string detail = "HTTP " + std::to_string(status);
    if (const std::string message = serverMessage(body); !message.empty())
        detail += " (" + message + ")";
    const RtdbErrorKind kind = (status == 401 || status == 403) ? RtdbErrorKind::permissionDenied : RtdbErrorKind::serverError;
    return makeRtdbError(kind, detail);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

void PendingOperation::cancel()
{
    m_cancelled = true;
    if (m_task)
        m_task->cancel();
}

struct RealtimeDatabase::Observation {
    DatabasePath path;
    ValueHandler onValue;
    CancelHandler onCancel;
    QUrl location;          // where the stream is read from (after redirects), without the auth item
    int redirects = 0;
    int failures = 0;       // reconnects in a row without an event
    bool delivered = false; // a first snapshot went out
    bool connected = false; // the stream's head said 200 text/event-stream
    int status = 0;
    std::string errorBody;
    std::optional<QUrl> redirectTo;
    ValueCache cache;
    EventStreamParser parser;
    http::HttpTaskPtr task;
    PendingOperationPtr signIn;
    platform::TimerId retry = 0;
};

std::shared_ptr<RealtimeDatabase> RealtimeDatabase::create(RealtimeApp app)
{
    return std::shared_ptr<RealtimeDatabase>(new RealtimeDatabase(std::move(app)));
}

RealtimeDatabase::RealtimeDatabase(RealtimeApp app)
    : m_app(std::move(app))
{
}

RealtimeDatabase::~RealtimeDatabase()
{
    for (auto& [handle, obs] : m_observations) {
        if (obs->task)
            obs->task->cancel();
        if (obs->signIn)
            obs->signIn->cancel();
        if (obs->retry)
            platform::Scheduler::current().cancel(obs->retry);
    }
}

std::optional<ErrorPtr> RealtimeDatabase::configurationProblem() const
{
    if (!m_app.isComplete())
        return makeRtdbError(RtdbErrorKind::notConfigured, "the database URL, sign-in URL and API key are all needed");
    if (auto why = http::HttpPolicy::refusalOf(m_app.databaseURL))
        return makeRtdbError(RtdbErrorKind::notConfigured, "database URL: " + *why);
    if (auto why = http::HttpPolicy::refusalOf(m_app.authBaseURL))
        return makeRtdbError(RtdbErrorKind::notConfigured, "sign-in URL: " + *why);
    return std::nullopt;
}

std::optional<QUrl> RealtimeDatabase::locationURL(const DatabasePath& path) const
{
    const QUrl base = m_app.databaseURL.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    const QByteArray text = base.toEncoded() + QByteArray::fromStdString(path.encoded()) + ".json";
    QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QUrl RealtimeDatabase::withAuth(const QUrl& url, const std::string& idToken)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("auth"));
    query.addQueryItem(QStringLiteral("auth"),
        QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(idToken))));
    QUrl out = url;
    out.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return out;
}

RealtimeDatabase::Observation* RealtimeDatabase::find(ObserverHandle handle)
{
    auto it = m_observations.find(handle);
    return it == m_observations.end() ? nullptr : it->second.get();
}

// -- sign-in ---------------------------------------------------------------------------------------

PendingOperationPtr RealtimeDatabase::signIn(const std::string& customToken, SignInCompletion completion)
{
    auto op = std::make_shared<PendingOperation>();
    auto finish = [op, completion = std::move(completion)](Result<void> result) {
        if (!op->isCancelled() && completion)
            completion(std::move(result));
    };

    if (auto problem = configurationProblem()) {
        dispatch::onMain([finish, error = *problem] { finish(std::unexpected(error)); }, dispatch::Turn::later);
        return op;
    }
    if (customToken.empty()) {
        dispatch::onMain([finish] {
            finish(std::unexpected(makeRtdbError(RtdbErrorKind::signInFailed, "no custom token")));
        }, dispatch::Turn::later);
        return op;
    }
    if (m_customToken == customToken && m_idToken && m_idTokenExpiry
        && platform::Scheduler::current().now() + kExpiryMargin < *m_idTokenExpiry) {
        dispatch::onMain([finish] { finish({}); }, dispatch::Turn::later);
        return op;
    }
    if (m_customToken != customToken) {
        m_idToken.reset();
        m_idTokenExpiry.reset();
    }
    m_customToken = customToken;

    QUrl url = m_app.authBaseURL.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    url.setPath(url.path() + QStringLiteral("/v1/accounts:signInWithCustomToken"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(m_app.apiKey))));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);

    json::Value body = {{"token", customToken}, {"returnSecureToken", true}};
    http::HttpRequest request{.method = "POST",
        .url = url,
        .headers = {{"Content-Type", "application/json"}},
        .body = body.dump(),
        .carriesToken = true,
        .maxBodySize = kMaxErrorBody,
        .maxRedirects = 0};

    std::weak_ptr<RealtimeDatabase> weak = weak_from_this();
    op->m_task = http::HttpTransport::current().send(std::move(request),
        [weak, customToken, finish](http::HttpOutcome outcome) {
            auto self = weak.lock();
            if (!self)
                return;
            if (outcome.error)
                return finish(std::unexpected(makeRtdbError(RtdbErrorKind::network, outcome.error->description())));
            const std::string& text = outcome.body ? *outcome.body : std::string();
            if (!outcome.response || !outcome.response->isSuccess()) {
                const int status = outcome.response ? outcome.response->statusCode : 0;
                std::string detail = "HTTP " + std::to_string(status);
                if (const std::string message = serverMessage(text); !message.empty())
                    detail += " (" + message + ")";
                // A refused custom token is not tried again on a reconnect.
                if (self->m_customToken == customToken)
                    self->m_customToken.reset();
                return finish(std::unexpected(makeRtdbError(RtdbErrorKind::signInFailed, detail)));
            }
            auto doc = json::Document::parse(text, {.maxBytes = kMaxErrorBody, .maxDepth = 8});
            if (!doc || !doc->is_object() || !doc->contains("idToken") || !(*doc)["idToken"].is_string()
                || (*doc)["idToken"].get<std::string>().empty())
                return finish(std::unexpected(makeRtdbError(RtdbErrorKind::signInFailed, "the answer holds no ID token")));
            long long lifetime = 3600;
            if (doc->contains("expiresIn") && (*doc)["expiresIn"].is_string()) {
                const std::string s = (*doc)["expiresIn"].get<std::string>();
                long long parsed = 0;
                auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
                if (ec == std::errc() && end == s.data() + s.size() && parsed > 0)
                    lifetime = parsed;
            }
            // A newer sign-in with another custom token wins over a late answer to this one.
            if (self->m_customToken == customToken) {
                self->m_idToken = (*doc)["idToken"].get<std::string>();
                self->m_idTokenExpiry = platform::Scheduler::current().now() + std::chrono::seconds(lifetime);
            }
            finish({});
        });
    return op;
}

// -- writes ----------------------------------------------------------------------------------------

void RealtimeDatabase::setValue(const DatabasePath& path, const json::Value& value, WriteCompletion completion)
{
    auto fail = [completion](ErrorPtr error) {
        if (completion)
            dispatch::onMain([completion, error] { completion(error); }, dispatch::Turn::later);
    };
    if (auto problem = configurationProblem())
        return fail(*problem);
    if (!m_idToken)
        return fail(makeRtdbError(RtdbErrorKind::notSignedIn, "sign in before writing"));
    auto url = locationURL(path);
    if (!url)
        return fail(makeRtdbError(RtdbErrorKind::invalidPath, path.text()));

    http::HttpRequest request{.method = "PUT",
        .url = withAuth(*url, *m_idToken),
        .headers = {{"Content-Type", "application/json"}},
        .body = value.dump(),
        .carriesToken = true,
        .maxBodySize = http::kMaxBodySize,
        .maxRedirects = kMaxRedirects};
    http::HttpTransport::current().send(std::move(request), [completion](http::HttpOutcome outcome) {
        if (!completion)
            return;
        if (outcome.error)
            return completion(makeRtdbError(RtdbErrorKind::network, outcome.error->description()));
        if (!outcome.response || !outcome.response->isSuccess())
            return completion(statusError(outcome.response ? outcome.response->statusCode : 0, outcome.body.value_or("")));
        completion(nullptr);
    });
}

// -- observations ----------------------------------------------------------------------------------

RealtimeDatabase::ObserverHandle RealtimeDatabase::observe(const DatabasePath& path, ValueHandler onValue, CancelHandler onCancel)
{
    const ObserverHandle handle = m_nextHandle++;
    auto obs = std::make_unique<Observation>();
    obs->path = path;
    obs->onValue = std::move(onValue);
    obs->onCancel = std::move(onCancel);
    m_observations.emplace(handle, std::move(obs));

    std::weak_ptr<RealtimeDatabase> weak = weak_from_this();
    dispatch::onMain([weak, handle] {
        if (auto self = weak.lock(); self && self->find(handle))
            self->connect(handle);
    }, dispatch::Turn::later);
    return handle;
}

void RealtimeDatabase::removeObserver(ObserverHandle handle)
{
    auto it = m_observations.find(handle);
    if (it == m_observations.end())
        return;
    Observation& obs = *it->second;
    if (obs.task)
        obs.task->cancel();
    if (obs.signIn)
        obs.signIn->cancel();
    if (obs.retry)
        platform::Scheduler::current().cancel(obs.retry);
    m_observations.erase(it);
}

void RealtimeDatabase::removeAllObservers(const DatabasePath& path)
{
    std::vector<ObserverHandle> handles;
    for (const auto& [handle, obs] : m_observations) {
        if (obs->path == path)
            handles.push_back(handle);
    }
    for (ObserverHandle handle : handles)
        removeObserver(handle);
}

void RealtimeDatabase::endObservation(ObserverHandle handle, ErrorPtr error)
{
    Observation* obs = find(handle);
    if (!obs)
        return;
    CancelHandler onCancel = std::move(obs->onCancel);
    removeObserver(handle);
    if (onCancel)
        onCancel(std::move(error));
}

void RealtimeDatabase::connect(ObserverHandle handle)
{
    Observation* obs = find(handle);
    if (!obs)
        return;
    if (auto problem = configurationProblem())
        return endObservation(handle, *problem);
    if (!m_idToken) {
        if (m_customToken)
            return resignInAndConnect(handle);
        return endObservation(handle, makeRtdbError(RtdbErrorKind::notSignedIn, "sign in before observing"));
    }
    if (obs->location.isEmpty()) {
        auto url = locationURL(obs->path);
        if (!url)
            return endObservation(handle, makeRtdbError(RtdbErrorKind::invalidPath, obs->path.text()));
        obs->location = *url;
    }
    obs->status = 0;
    obs->connected = false;
    obs->errorBody.clear();
    obs->redirectTo.reset();
    obs->parser = EventStreamParser();

    http::HttpRequest request{.method = "GET",
        .url = withAuth(obs->location, *m_idToken),
        .headers = {{"Accept", "text/event-stream"}},
        .timeout = kStreamIdleTimeout,
        .carriesToken = true,
        .maxRedirects = 0}; // followed here, so the auth item is put back on the new address

    std::weak_ptr<RealtimeDatabase> weak = weak_from_this();
    http::HttpStreamHandlers handlers;
    handlers.onResponse = [weak, handle](const http::HttpResponse& response) {
        auto self = weak.lock();
        Observation* live = self ? self->find(handle) : nullptr;
        if (!live)
            return;
        live->status = response.statusCode;
        if (isRedirect(response.statusCode)) {
            const QString location = response.headers.value("Location").value_or(std::string()).c_str();
            const QUrl target = live->location.resolved(QUrl(location, QUrl::StrictMode));
            live->redirectTo = target;
        }
        live->connected = response.isSuccess();
    };
    handlers.onChunk = [weak, handle](std::string_view chunk) {
        auto self = weak.lock();
        Observation* live = self ? self->find(handle) : nullptr;
        if (!live)
            return;
        if (!live->connected) {
            if (live->errorBody.size() < kMaxErrorBody)
                live->errorBody.append(chunk.substr(0, kMaxErrorBody - live->errorBody.size()));
            return;
        }
        for (const StreamEvent& event : live->parser.feed(chunk)) {
            self->handleEvent(handle, event.name, event.data);
            live = self->find(handle);
            if (!live)
                return; // the handler removed the observer, or the event ended it
        }
        if (live->parser.failed())
            self->endObservation(handle, makeRtdbError(RtdbErrorKind::protocol, "an event is too large"));
    };
    handlers.onComplete = [weak, handle](http::HttpOutcome outcome) {
        auto self = weak.lock();
        Observation* live = self ? self->find(handle) : nullptr;
        if (!live)
            return;
        live->task.reset();
        const int status = live->status;
        if (status == 0 || live->connected) {
            // Never answered, or the stream ended: the connection is gone, the location is not.
            ErrorPtr why = outcome.error ? makeRtdbError(RtdbErrorKind::network, outcome.error->description())
                                         : makeRtdbError(RtdbErrorKind::network, "the stream ended");
            return self->reconnectLater(handle, why);
        }
        if (isRedirect(status)) {
            if (!live->redirectTo || !live->redirectTo->isValid() || ++live->redirects > kMaxRedirects)
                return self->endObservation(handle, makeRtdbError(RtdbErrorKind::protocol, "unusable redirect"));
            if (!http::HttpPolicy::sameOrigin(live->location, *live->redirectTo) || http::HttpPolicy::refusalOf(*live->redirectTo))
                return self->endObservation(handle, makeRtdbError(RtdbErrorKind::network, "redirect to another origin refused"));
            QUrl target = *live->redirectTo;
            QUrlQuery query(target);
            query.removeAllQueryItems(QStringLiteral("auth"));
            target.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
            live->location = target;
            return self->connect(handle);
        }
        if (status == 401 && live->failures < kMaxReconnects) {
            ++live->failures;
            self->m_idToken.reset();
            return self->resignInAndConnect(handle);
        }
        self->endObservation(handle, statusError(status, live->errorBody));
    };
    obs->task = http::HttpTransport::current().stream(std::move(request), std::move(handlers));
}

void RealtimeDatabase::reconnectLater(ObserverHandle handle, ErrorPtr why)
{
    Observation* obs = find(handle);
    if (!obs)
        return;
    if (obs->failures >= kMaxReconnects)
        return endObservation(handle, std::move(why));
    const double delay = 1 << obs->failures; // 1, 2, 4 seconds
    ++obs->failures;
    std::weak_ptr<RealtimeDatabase> weak = weak_from_this();
    obs->retry = platform::Scheduler::current().schedule(platform::seconds(delay), [weak, handle] {
        auto self = weak.lock();
        Observation* live = self ? self->find(handle) : nullptr;
        if (!live)
            return;
        live->retry = 0;
        self->connect(handle);
    });
}

void RealtimeDatabase::resignInAndConnect(ObserverHandle handle)
{
    Observation* obs = find(handle);
    if (!obs || !m_customToken)
        return endObservation(handle, makeRtdbError(RtdbErrorKind::notSignedIn, "sign in before observing"));
    std::weak_ptr<RealtimeDatabase> weak = weak_from_this();
    obs->signIn = signIn(*m_customToken, [weak, handle](Result<void> signedIn) {
        auto self = weak.lock();
        Observation* live = self ? self->find(handle) : nullptr;
        if (!live)
            return;
        live->signIn.reset();
        if (!signedIn)
            return self->endObservation(handle, signedIn.error());
        self->connect(handle);
    });
}

void RealtimeDatabase::handleEvent(ObserverHandle handle, const std::string& name, const std::string& data)
{
    Observation* obs = find(handle);
    if (!obs)
        return;
    if (name == "keep-alive")
        return;
    if (name == "cancel")
        return endObservation(handle, makeRtdbError(RtdbErrorKind::permissionDenied, "the server cancelled the observation"));
    if (name == "auth_revoked") {
        if (obs->task)
            obs->task->cancel();
        obs->task.reset();
        if (obs->failures >= kMaxReconnects)
            return endObservation(handle, makeRtdbError(RtdbErrorKind::permissionDenied, "the sign-in was revoked"));
        ++obs->failures;
        m_idToken.reset();
        return resignInAndConnect(handle);
    }
    if (name != "put" && name != "patch")
        return; // events this client does not know carry nothing it needs

    auto doc = json::Document::parse(data);
    if (!doc || !doc->is_object() || !doc->contains("path") || !(*doc)["path"].is_string() || !doc->contains("data"))
        return endObservation(handle, makeRtdbError(RtdbErrorKind::protocol, "a " + name + " event is malformed"));
    const std::string eventPath = (*doc)["path"].get<std::string>();
    const json::Value before = obs->cache.value();
    if (name == "put") {
        obs->cache.put(eventPath, (*doc)["data"]);
    } else if (!obs->cache.patch(eventPath, (*doc)["data"])) {
        return endObservation(handle, makeRtdbError(RtdbErrorKind::protocol, "a patch event carries no object"));
    }
    if (obs->delivered && obs->cache.value() == before)
        return;
    // Only news counts as a healthy stream: a server that keeps answering with the same value and then
    // dropping the stream still runs out of reconnects.
    obs->failures = 0;
    obs->delivered = true;
    // Copies: the handler may remove this very observer.
    const ValueHandler onValue = obs->onValue;
    const DataSnapshot snapshot{obs->cache.value()};
    if (onValue)
        onValue(snapshot);
}

} // namespace molvan::rtdb
