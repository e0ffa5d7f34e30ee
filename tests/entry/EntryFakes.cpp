#include "EntryFakes.h"

#include "events/Events.h"
#include "platform/json/Json.h"

#include <QFile>

#include <filesystem>

namespace molvan {

namespace test {

std::shared_ptr<const CheckoutCompleteResult> approvedAnswer(std::optional<std::string> payerID,
                                                             std::optional<std::string> ecToken)
{
    json::Value session = json::Value::object();
    if (payerID)
        session["buyer"] = {{"userId", *payerID}};
    if (ecToken)
        session["cart"] = {{"cartId", *ecToken}, {"paymentId", "PAYID-1"}};
    const json::Value body = {{"data", {{"approvePayment", session}}}, {"extensions", {{"correlationId", "corr-approve"}}}};
    auto decoded = json::Document::decode<CheckoutCompleteResult>(body.dump());
    if (!decoded)
        throw std::runtime_error(decoded.error()->description());
    return std::make_shared<const CheckoutCompleteResult>(*decoded);
}

std::shared_ptr<const UserCheckoutResult> payloadAnswer(bool billingAgreement, bool noInstrument, bool noShipping,
                                                        std::optional<std::string> correlationID, const std::string& fixture)
{
    const auto path = std::filesystem::path(MOLVAN_SOURCE_DIR) / "tests" / "models" / "fixtures" / fixture;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + path.string());
    json::Value body = json::Value::parse(file.readAll().toStdString());
    auto& session = body["data"]["checkoutSession"];
    session["flags"]["isBillingAgreement"] = billingAgreement;
    if (noInstrument)
        session.erase("fundingOptions");
    if (noShipping)
        session["shippingAddresses"] = json::Value::array();
    if (correlationID)
        body["extensions"] = {{"correlationId", *correlationID}};
    else
        body["extensions"] = json::Value::object();
    auto decoded = json::Document::decode<UserCheckoutResult>(body.dump());
    if (!decoded)
        throw std::runtime_error(decoded.error()->description());
    return std::make_shared<const UserCheckoutResult>(*decoded);
}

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
    m_conversion.reset();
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
