#pragma once

#include "molvan/Error.h"
#include "platform/http/HttpTask.h"
#include "platform/json/Json.h"
#include "platform/rtdb/DataSnapshot.h"
#include "platform/rtdb/DatabasePath.h"
#include "platform/rtdb/RealtimeApp.h"

#include <QUrl>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace molvan::rtdb {

// A sign-in (or other started work) the caller may lose interest in: after cancel() its completion
// never runs.
class PendingOperation {
public:
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

private:
    friend class RealtimeDatabase;
    bool m_cancelled = false;
    http::HttpTaskPtr m_task;
};
using PendingOperationPtr = std::shared_ptr<PendingOperation>;

// Our client of a realtime database's public REST and streaming protocol, over the process's HTTP
// transport. Sign in with a custom token (exchanged at the identity service for an ID token), then
// write values and observe locations; every request carries the ID token as its "auth" query item,
// which never reaches a log line or an error text. Use it on the main thread; every callback runs
// there, on a later turn, never inside the call that started the work.
//
// Observing keeps a local copy of the location, fed by the stream's "put" and "patch" events, and
// hands out a snapshot when it changes (the first snapshot always, even of nothing). The stream's
// "keep-alive" is ignored; "auth_revoked" and a 401 sign in again with the same custom token and
// reconnect; a dropped stream reconnects after a short back-off; "cancel", or a reconnect that keeps
// failing, ends the observation through its cancel handler. Redirects are followed on the same origin
// only, as the ID token travels with them.
//
//   auto db = rtdb::RealtimeDatabase::create(app);
//   db->signIn(customToken, [db, path](Result<void> signedIn) {
//       if (!signedIn) return report(signedIn.error());
//       db->observe(path, [](const rtdb::DataSnapshot& s) { if (s.exists()) use(s.value); });
//   });
//   db->setValue(path, json::Value("text"), [](ErrorPtr error) { ... });
//   db->removeAllObservers(path);
class RealtimeDatabase : public std::enable_shared_from_this<RealtimeDatabase> {
public:
    using SignInCompletion = std::function<void(Result<void>)>;
    using WriteCompletion = std::function<void(ErrorPtr)>;
    using ValueHandler = std::function<void(const DataSnapshot&)>;
    using CancelHandler = std::function<void(ErrorPtr)>;
    using ObserverHandle = std::uint64_t;

    // Reconnects of one observation in a row (without an event in between) before it gives up.
    static constexpr int kMaxReconnects = 3;

    [[nodiscard]] static std::shared_ptr<RealtimeDatabase> create(RealtimeApp app);
    ~RealtimeDatabase();
    RealtimeDatabase(const RealtimeDatabase&) = delete;
    RealtimeDatabase& operator=(const RealtimeDatabase&) = delete;

    [[nodiscard]] const RealtimeApp& app() const { return m_app; }

    // Exchanges the custom token for an ID token that later operations use. An ID token still valid for
    // the same custom token is reused without a request.
    PendingOperationPtr signIn(const std::string& customToken, SignInCompletion completion);
    [[nodiscard]] bool isSignedIn() const { return m_idToken.has_value(); }

    // Replaces the value at `path` (PUT). The completion, when given, receives null on success.
    void setValue(const DatabasePath& path, const json::Value& value, WriteCompletion completion = {});

    [[nodiscard]] ObserverHandle observe(const DatabasePath& path, ValueHandler onValue, CancelHandler onCancel = {});
    // Ends the observation: its stream closes, its pending sign-in or reconnect is dropped, and none of
    // its handlers runs again.
    void removeObserver(ObserverHandle handle);
    void removeAllObservers(const DatabasePath& path);
    [[nodiscard]] std::size_t observerCount() const { return m_observations.size(); }

private:
    struct Observation;

    explicit RealtimeDatabase(RealtimeApp app);

    [[nodiscard]] std::optional<QUrl> locationURL(const DatabasePath& path) const;
    [[nodiscard]] static QUrl withAuth(const QUrl& url, const std::string& idToken);
    [[nodiscard]] std::optional<ErrorPtr> configurationProblem() const;

    void connect(ObserverHandle handle);
    void reconnectLater(ObserverHandle handle, ErrorPtr why);
    void resignInAndConnect(ObserverHandle handle);
    void handleEvent(ObserverHandle handle, const std::string& name, const std::string& data);
    void endObservation(ObserverHandle handle, ErrorPtr error);
    [[nodiscard]] Observation* find(ObserverHandle handle);

    RealtimeApp m_app;
    std::optional<std::string> m_customToken;
    std::optional<std::string> m_idToken;
    std::optional<std::chrono::system_clock::time_point> m_idTokenExpiry;
    std::map<ObserverHandle, std::unique_ptr<Observation>> m_observations;
    ObserverHandle m_nextHandle = 1;
};

} // namespace molvan::rtdb
