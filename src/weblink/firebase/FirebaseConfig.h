#pragma once

#include "platform/rtdb/RealtimeDatabase.h"
#include "weblink/RealtimeLink.h"
#include "weblink/firebase/PropSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

struct MessageData;

// The realtime link of a checkout started from the web payment button: reads the button's props from
// "users/<session UID>/messages" and writes the checkout's replies (approve, cancel, error) under
// "users/<session UID>/messages/<reply id>", as string values holding the envelope's JSON text.
//
// The engine holds its six closures (made on first read, then kept; each holds the link weakly and does
// nothing once it is gone). Nothing is read or written before the session token has been handed over,
// and the replies go out only once a props envelope has been read (that is what makes their templates).
// Every callback runs on the main thread. The session UID and reply ids are checked as database keys
// before they go into a path. A props watch is answered exactly once: with the props, or with why it
// ended (no valid UID, no session token yet, stopped, replaced by a newer watch, the link gone).
//
//   auto link = FirebaseConfig::create(database, sessionUID);   // held by the ExtendedConfig
//   link->webSocketAuthentication()(sessionToken);
//   link->observeForSetPropsMessageClosure()([](ErrorPtr error) { ... });   // exactly one call
//   link->onApproveRTDBMessageClosure()(OnApprove{.orderID = payToken});  // fires onApproveRTDBMessage
class FirebaseConfig final : public RealtimeLink, public std::enable_shared_from_this<FirebaseConfig> {
public:
    // Where decoded props go. The engine installs its own (SDK::setProps) for every link with
    // installEnginePropsSink(); a link may be given another one (tests, hosts without the engine).
    using PropsSink = std::function<void(const MessageData&)>;
    static void installEnginePropsSink(PropsSink sink);

    [[nodiscard]] static std::shared_ptr<FirebaseConfig> create(std::shared_ptr<rtdb::RealtimeDatabase> database,
                                                                std::string sessionUID);
    ~FirebaseConfig() override;

    [[nodiscard]] Authenticate webSocketAuthentication() override;
    [[nodiscard]] ObserveProps observeForSetPropsMessageClosure() override;
    [[nodiscard]] StopObserving stopObservingForSetPropsMessageClosure() override;
    [[nodiscard]] SendApprove onApproveRTDBMessageClosure() override;
    [[nodiscard]] SendCancel onCancelRTDBMessage() override;
    [[nodiscard]] SendError onErrorRTDBMessageClosure() override;

    [[nodiscard]] const std::string& sessionUID() const { return m_sessionUID; }
    [[nodiscard]] const std::shared_ptr<rtdb::RealtimeDatabase>& database() const { return m_database; }
    [[nodiscard]] const std::optional<std::string>& sessionToken() const { return m_sessionToken; }
    // The reply templates; absent until a props envelope was read.
    [[nodiscard]] const std::optional<PropSettings>& onApproveReply() const { return m_onApproveReply; }
    [[nodiscard]] const std::optional<PropSettings>& onCancelReply() const { return m_onCancelReply; }
    [[nodiscard]] const std::optional<PropSettings>& onErrorReply() const { return m_onErrorReply; }

    // Tests (and hosts without an engine) may send decoded props elsewhere.
    void setPropsSink(PropsSink sink) { m_propsSink = std::move(sink); }

    // Reads the props from a snapshot value of the message collection: one envelope, or a map of message
    // id to envelope (an object, or a JSON text of one); the last props envelope in key order wins, and
    // replies are skipped. Errors are FirebaseErrors.
    [[nodiscard]] static Result<std::pair<PropSettings, MessageData>> readProps(const json::Value& snapshot);

private:
    struct Observation;

    FirebaseConfig(std::shared_ptr<rtdb::RealtimeDatabase> database, std::string sessionUID);

    void authenticate(const std::string& token);
    void observeProps(std::function<void(ErrorPtr)> completion);
    void stopObserving();
    void sendReply(const std::optional<PropSettings>& reply, json::Value record, std::function<void(ErrorPtr)> written);
    void propsSnapshot(const std::shared_ptr<Observation>& observation, const rtdb::DataSnapshot& snapshot);
    void finishObservation(const std::shared_ptr<Observation>& observation, ErrorPtr error);
    [[nodiscard]] Result<rtdb::DatabasePath> messagesPath() const;

    std::string m_sessionUID;
    std::shared_ptr<rtdb::RealtimeDatabase> m_database;
    std::optional<std::string> m_sessionToken;
    std::optional<PropSettings> m_onApproveReply;
    std::optional<PropSettings> m_onCancelReply;
    std::optional<PropSettings> m_onErrorReply;
    std::shared_ptr<Observation> m_observation;
    PropsSink m_propsSink;

    Authenticate m_webSocketAuthentication;
    ObserveProps m_observeProps;
    StopObserving m_stopObserving;
    SendApprove m_onApprove;
    SendCancel m_onCancel;
    SendError m_onError;
};

} // namespace molvan
