#include "EntryFakes.h"

#include "events/Events.h"
#include "platform/json/Json.h"

namespace molvan {

ApprovedSession approvedSession(const CheckoutCompleteResult& result)
{
    return result.approved;
}

PayloadReadings payloadReadings(const UserCheckoutResult& result)
{
    return result.readings;
}

// The fake answer body: {"payerID": ..., "ecToken": ...}; anything else is a decoding failure.
Result<std::shared_ptr<const CheckoutCompleteResult>> decodeApprovePaymentAnswer(const QByteArray& body)
{
    auto doc = json::Document::parse(body);
    if (!doc)
        return std::unexpected(json::toErrorPtr(doc.error()));
    json::KeyedReader r(*doc, json::Path());
    auto result = std::make_shared<CheckoutCompleteResult>();
    result->approved.payerID = r.optional<std::string>("payerID");
    result->approved.ecToken = r.required<std::string>("ecToken");
    auto done = r.finish(0);
    if (!done)
        return std::unexpected(json::toErrorPtr(done.error()));
    return result;
}

namespace test {

namespace {

const char* stepName(SessionAccess::StepKind kind)
{
    using K = SessionAccess::StepKind;
    switch (kind) {
    case K::beginAnalytics: return "Begin Analytics";
    case K::configureUI: return "Configure UI";
    case K::initializeUI: return "Initialize UI";
    case K::initializeFirebase: return "Initialize Firebase";
    case K::updateClientConfig: return "Update Client Config";
    case K::authenticate: return "Authenticate";
    case K::eligibility: return "Eligibility Step";
    case K::lsatUpgrade: return "Upgrade the Low Scoped Access Token";
    case K::inboundNetwork: return "Inbound Network Calls";
    case K::moveToHomepage: return "MoveToHomepageStep";
    case K::moveToFinishingPage: return "Finishing checkout";
    case K::outboundNetwork: return "Outbound Network Calls";
    case K::moveToShutdownPage: return "Dismiss UI";
    case K::shutdownFirebase: return "Shutdown Firebase";
    case K::dismissPaysheet: return "Dismiss UI";
    case K::resetEnvironment: return "Reset environment";
    case K::approveWebCheckout: return "Approve Web Checkout";
    case K::logout: return "Reset after logout";
    case K::moveToErrorPage: return "Received Error";
    }
    return "";
}

std::weak_ptr<FakeSession> g_installed;

} // namespace

std::shared_ptr<FakeSession> FakeSession::install()
{
    auto session = std::make_shared<FakeSession>();
    SessionAccess::install(session);
    g_installed = session;
    return session;
}

FakeSession::~FakeSession() = default;

void FakeSession::reset()
{
    ++resets;
    m_config.reset();
    m_payToken.clear();
    m_authToken.clear();
    m_lsat.clear();
    m_startupDate.reset();
    m_didCancel = false;
    m_intent.reset();
    m_payMode.reset();
    m_ids = std::make_shared<CorrelationIDs>();
}

SessionAccess::StepPtr FakeSession::makeStep(StepKind kind)
{
    const std::string name = stepName(kind);
    const bool isReset = kind == StepKind::resetEnvironment;
    return std::make_shared<Step>(nullptr, name,
        [name, isReset](std::shared_ptr<State>, SequenceProcessor<State>::Completion completion) {
            auto self = g_installed.lock();
            if (!self)
                return;
            self->ran.push_back(name);
            if (isReset) {
                Events::fire(EventTypeData::sdkShutdown{});
                self->reset();
            }
            if (self->held.contains(name)) {
                self->m_waiting.emplace_back(name, std::move(completion));
                return;
            }
            if (completion)
                completion(nullptr);
        });
}

void FakeSession::release(const std::string& name, ErrorPtr error)
{
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (it->first == name) {
            auto completion = std::move(it->second);
            m_waiting.erase(it);
            held.erase(name);
            if (completion)
                completion(std::move(error));
            return;
        }
    }
}

RealtimeLink::Authenticate FakeRealtimeLink::webSocketAuthentication()
{
    std::weak_ptr<FakeRealtimeLink> weak = weak_from_this();
    return [weak](const std::string& token) {
        if (auto self = weak.lock())
            self->tokens.push_back(token);
    };
}

RealtimeLink::ObserveProps FakeRealtimeLink::observeForSetPropsMessageClosure()
{
    return [](std::function<void(ErrorPtr)> completion) {
        if (completion)
            completion(nullptr);
    };
}

RealtimeLink::StopObserving FakeRealtimeLink::stopObservingForSetPropsMessageClosure()
{
    return [] {};
}

RealtimeLink::SendApprove FakeRealtimeLink::onApproveRTDBMessageClosure()
{
    std::weak_ptr<FakeRealtimeLink> weak = weak_from_this();
    return [weak](const OnApprove& m) {
        if (auto self = weak.lock())
            self->approvals.push_back(m);
    };
}

RealtimeLink::SendCancel FakeRealtimeLink::onCancelRTDBMessage()
{
    std::weak_ptr<FakeRealtimeLink> weak = weak_from_this();
    return [weak](const OnCancel& m) {
        if (auto self = weak.lock())
            self->cancels.push_back(m);
    };
}

RealtimeLink::SendError FakeRealtimeLink::onErrorRTDBMessageClosure()
{
    std::weak_ptr<FakeRealtimeLink> weak = weak_from_this();
    return [weak](const OnError& m) {
        if (auto self = weak.lock())
            self->errors.push_back(m);
    };
}

} // namespace test
} // namespace molvan
