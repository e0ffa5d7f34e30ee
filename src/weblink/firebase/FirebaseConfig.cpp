#include "weblink/firebase/FirebaseConfig.h"

#include "config/MessageData.h"
#include "events/Events.h"
#include "platform/dispatch/Dispatch.h"
#include "weblink/firebase/FirebaseError.h"

#include <vector>

namespace molvan {

namespace {

constexpr const char* kApproveName = "onApprove";
constexpr const char* kCancelName = "onCancel";
constexpr const char* kErrorName = "onError";

// A child of the message collection as an object: stored as one, or as the JSON text of one.
std::optional<json::Value> envelopeObject(const json::Value& child)
{
    if (child.is_object())
        return child;
    if (child.is_string()) {
        auto doc = json::Document::parse(child.get_ref<const std::string&>());
        if (doc && doc->is_object())
            return *doc;
    }
    return std::nullopt;
}

// Answers a props watch on a later main-queue turn: for the roads that end a watch from inside a call
// of the caller's (a stop, a replacement, a refusal), so that the caller never hears back re-entrantly.
void answerLater(std::function<void(ErrorPtr)> completion, ErrorPtr error)
{
    if (!completion)
        return;
    dispatch::onMain([completion = std::move(completion), error = std::move(error)] { completion(error); }, dispatch::Turn::later);
}

} // namespace

struct FirebaseConfig::Observation {
    std::function<void(ErrorPtr)> completion;
    bool ignoredEmpty = false;
    bool done = false;
    rtdb::PendingOperationPtr signIn;
    std::optional<rtdb::RealtimeDatabase::ObserverHandle> handle;
};

std::shared_ptr<FirebaseConfig> FirebaseConfig::create(std::shared_ptr<rtdb::RealtimeDatabase> database, std::string sessionUID)
{
    return std::shared_ptr<FirebaseConfig>(new FirebaseConfig(std::move(database), std::move(sessionUID)));
}

FirebaseConfig::FirebaseConfig(std::shared_ptr<rtdb::RealtimeDatabase> database, std::string sessionUID)
    : m_sessionUID(std::move(sessionUID))
    , m_database(std::move(database))
{
}

namespace {

FirebaseConfig::PropsSink& enginePropsSink()
{
    static FirebaseConfig::PropsSink sink;
    return sink;
}

} // namespace

void FirebaseConfig::installEnginePropsSink(PropsSink sink)
{
    enginePropsSink() = std::move(sink);
}

FirebaseConfig::~FirebaseConfig()
{
    if (m_observation) {
        m_observation->done = true;
        if (m_observation->signIn)
            m_observation->signIn->cancel();
        if (m_observation->handle && m_database)
            m_database->removeObserver(*m_observation->handle);
        answerLater(std::move(m_observation->completion), FirebaseError::make(FirebaseError::Kind::watchEnded));
    }
}

Result<rtdb::DatabasePath> FirebaseConfig::messagesPath() const
{
    return rtdb::DatabasePath::make({"users", m_sessionUID, "messages"});
}

// -- the six closures ------------------------------------------------------------------------------

RealtimeLink::Authenticate FirebaseConfig::webSocketAuthentication()
{
    if (!m_webSocketAuthentication) {
        std::weak_ptr<FirebaseConfig> weak = weak_from_this();
        m_webSocketAuthentication = [weak](const std::string& token) {
            if (auto self = weak.lock())
                self->authenticate(token);
        };
    }
    return m_webSocketAuthentication;
}

RealtimeLink::ObserveProps FirebaseConfig::observeForSetPropsMessageClosure()
{
    if (!m_observeProps) {
        std::weak_ptr<FirebaseConfig> weak = weak_from_this();
        m_observeProps = [weak](std::function<void(ErrorPtr)> completion) {
            if (auto self = weak.lock())
                self->observeProps(std::move(completion));
            else
                answerLater(std::move(completion), FirebaseError::make(FirebaseError::Kind::watchEnded));
        };
    }
    return m_observeProps;
}

RealtimeLink::StopObserving FirebaseConfig::stopObservingForSetPropsMessageClosure()
{
    if (!m_stopObserving) {
        std::weak_ptr<FirebaseConfig> weak = weak_from_this();
        m_stopObserving = [weak] {
            if (auto self = weak.lock())
                self->stopObserving();
        };
    }
    return m_stopObserving;
}

RealtimeLink::SendApprove FirebaseConfig::onApproveRTDBMessageClosure()
{
    if (!m_onApprove) {
        std::weak_ptr<FirebaseConfig> weak = weak_from_this();
        m_onApprove = [weak](const OnApprove& message) {
            if (auto self = weak.lock()) {
                self->sendReply(self->m_onApproveReply, message.toJson(), [](ErrorPtr error) {
                    // Only a stored message counts: the shutdown waits for this event.
                    if (!error)
                        Events::fire(EventTypeData::onApproveRTDBMessage{});
                });
            }
        };
    }
    return m_onApprove;
}

RealtimeLink::SendCancel FirebaseConfig::onCancelRTDBMessage()
{
    if (!m_onCancel) {
        std::weak_ptr<FirebaseConfig> weak = weak_from_this();
        m_onCancel = [weak](const OnCancel& message) {
            if (auto self = weak.lock())
                self->sendReply(self->m_onCancelReply, message.toJson(), nullptr);
        };
    }
    return m_onCancel;
}

RealtimeLink::SendError FirebaseConfig::onErrorRTDBMessageClosure()
{
    if (!m_onError) {
        std::weak_ptr<FirebaseConfig> weak = weak_from_this();
        m_onError = [weak](const OnError& message) {
            if (auto self = weak.lock())
                self->sendReply(self->m_onErrorReply, message.toJson(), nullptr);
        };
    }
    return m_onError;
}

// -- behaviour -------------------------------------------------------------------------------------

void FirebaseConfig::authenticate(const std::string& token)
{
    // Kept for every later read and write, each of which signs in with it (the database client reuses
    // a still valid ID token).
    m_sessionToken = token;
}

void FirebaseConfig::observeProps(std::function<void(ErrorPtr)> completion)
{
    // Whoever watches waits for this answer (the checkout's start does): every road answers it once.
    auto path = messagesPath();
    if (!path) {
        // A UID that is no database key (an empty one too) never reaches a path.
        return answerLater(std::move(completion), path.error());
    }
    if (!m_database || !m_sessionToken || m_sessionToken->empty())
        return answerLater(std::move(completion), FirebaseError::make(FirebaseError::Kind::notSignedIn));
    if (m_observation) {
        // A new watch replaces the old one, which ends.
        m_observation->done = true;
        if (m_observation->signIn)
            m_observation->signIn->cancel();
        if (m_observation->handle)
            m_database->removeObserver(*m_observation->handle);
        answerLater(std::move(m_observation->completion), FirebaseError::make(FirebaseError::Kind::watchEnded));
    }
    auto observation = std::make_shared<Observation>();
    observation->completion = std::move(completion);
    m_observation = observation;

    std::weak_ptr<FirebaseConfig> weak = weak_from_this();
    observation->signIn = m_database->signIn(*m_sessionToken, [weak, observation, path = *path](Result<void> signedIn) {
        auto self = weak.lock();
        if (!self || observation->done)
            return;
        observation->signIn.reset();
        if (!signedIn)
            return self->finishObservation(observation, signedIn.error());
        observation->handle = self->m_database->observe(path,
            [weak, observation](const rtdb::DataSnapshot& snapshot) {
                if (auto owner = weak.lock())
                    owner->propsSnapshot(observation, snapshot);
            },
            [weak, observation](ErrorPtr error) {
                // The database ended the watch (access refused, reconnects exhausted): say so rather
                // than leave the checkout waiting.
                observation->handle.reset();
                if (auto owner = weak.lock())
                    owner->finishObservation(observation, std::move(error));
            });
    });
}

void FirebaseConfig::propsSnapshot(const std::shared_ptr<Observation>& observation, const rtdb::DataSnapshot& snapshot)
{
    if (observation->done)
        return;
    if (!snapshot.exists() && !observation->ignoredEmpty) {
        // The first answer of a fresh watch is usually "nothing yet"; the props come after it.
        observation->ignoredEmpty = true;
        return;
    }
    if (!snapshot.exists())
        return finishObservation(observation, FirebaseError::make(FirebaseError::Kind::noSnapshot));
    auto props = readProps(snapshot.value);
    if (!props)
        return finishObservation(observation, props.error());

    observation->done = true;
    if (observation->handle)
        m_database->removeObserver(*observation->handle);
    observation->handle.reset();
    if (m_observation == observation)
        m_observation.reset();
    m_onApproveReply = PropSettings::reply(kApproveName);
    m_onCancelReply = PropSettings::reply(kCancelName);
    m_onErrorReply = PropSettings::reply(kErrorName);
    if (const PropsSink& sink = m_propsSink ? m_propsSink : enginePropsSink())
        sink(props->second);
    if (observation->completion)
        observation->completion(nullptr);
    Events::fire(EventTypeData::firebaseSetProps{.result = true});
}

void FirebaseConfig::finishObservation(const std::shared_ptr<Observation>& observation, ErrorPtr error)
{
    if (observation->done)
        return;
    observation->done = true;
    if (observation->signIn)
        observation->signIn->cancel();
    if (observation->handle && m_database)
        m_database->removeObserver(*observation->handle);
    observation->handle.reset();
    if (m_observation == observation)
        m_observation.reset();
    if (observation->completion)
        observation->completion(std::move(error));
}

void FirebaseConfig::stopObserving()
{
    if (m_sessionUID.empty() || !m_database)
        return;
    if (m_observation) {
        // Also a watch still signing in: it must not start after the stop. Its watcher hears that it
        // ended (a watcher that stopped it itself has had its answer, and ignores this one).
        m_observation->done = true;
        if (m_observation->signIn)
            m_observation->signIn->cancel();
        answerLater(std::move(m_observation->completion), FirebaseError::make(FirebaseError::Kind::watchEnded));
        m_observation.reset();
    }
    if (auto path = messagesPath())
        m_database->removeAllObservers(*path);
}

void FirebaseConfig::sendReply(const std::optional<PropSettings>& reply, json::Value record, std::function<void(ErrorPtr)> written)
{
    if (m_sessionUID.empty() || !m_database || !m_sessionToken || m_sessionToken->empty() || !reply)
        return;
    auto base = messagesPath();
    auto path = base ? base->child(reply->id) : base;
    if (!path)
        return;
    PropSettings envelope = *reply;
    envelope.messageData = std::move(record);
    std::optional<std::string> text = envelope.encodedText();
    if (!text)
        return;
    // The database is kept alive by the write itself: a reply sent as the session ends (the cancel
    // message) still goes out after the configuration, and this link with it, is dropped.
    std::shared_ptr<rtdb::RealtimeDatabase> database = m_database;
    database->signIn(*m_sessionToken, [database, path = *path, value = json::Value(std::move(*text)), written](Result<void> signedIn) {
        if (!signedIn) {
            if (written)
                written(signedIn.error());
            return;
        }
        if (written)
            database->setValue(path, value, [written](ErrorPtr error) { written(std::move(error)); });
        else
            database->setValue(path, value);
    });
}

Result<std::pair<PropSettings, MessageData>> FirebaseConfig::readProps(const json::Value& snapshot)
{
    json::Value collection;
    if (snapshot.is_object()) {
        collection = snapshot;
    } else if (snapshot.is_string()) {
        auto doc = json::Document::parse(snapshot.get_ref<const std::string&>());
        if (!doc || !doc->is_object())
            return std::unexpected(FirebaseError::make(FirebaseError::Kind::cannotCastToDictionary));
        collection = std::move(*doc);
    } else {
        return std::unexpected(FirebaseError::make(FirebaseError::Kind::cannotCastToData));
    }

    std::vector<json::Value> candidates;
    if (collection.contains("message_data")) {
        candidates.push_back(collection);
    } else {
        for (const auto& [key, child] : collection.items()) {
            if (auto envelope = envelopeObject(child))
                candidates.push_back(std::move(*envelope));
        }
    }
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        auto envelope = json::decode<PropSettings>(*it);
        if (!envelope)
            continue;
        if (envelope->name == kApproveName || envelope->name == kCancelName || envelope->name == kErrorName)
            continue; // one of our own replies
        auto props = json::decode<MessageData>(envelope->messageData);
        if (props)
            return std::make_pair(std::move(*envelope), std::move(*props));
    }
    return std::unexpected(FirebaseError::make(FirebaseError::Kind::unexpectedPropTypes));
}

} // namespace molvan
