#pragma once

#include "config/CheckoutConfig.h"
#include "lifecycle/SessionAccess.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/UserCheckoutResult.h"
#include "molvan/CorrelationIDs.h"
#include "network/ModelReadings.h"
#include "weblink/RealtimeLink.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace molvan {

namespace test {

// The session state and step objects the engine works over, recording what the engine does to them.
// Steps complete at once unless held; "Reset environment" fires sdkShutdown and then resets the state,
// as the real step does.
class FakeSession final : public SessionAccess {
public:
    static std::shared_ptr<FakeSession> install();
    ~FakeSession() override;

    std::shared_ptr<State> state() override { return nullptr; }
    void reset() override;
    std::shared_ptr<const CheckoutConfig> config() const override { return m_config; }
    void setConfig(std::shared_ptr<const CheckoutConfig> config) override { m_config = std::move(config); }
    std::string payToken() const override { return m_payToken; }
    void setPayToken(std::string token) override { m_payToken = std::move(token); }
    std::string authToken() const override { return m_authToken; }
    void setLsatAccessToken(std::string token) override { m_lsat = std::move(token); }
    std::optional<platform::TimePoint> startupDate() const override { return m_startupDate; }
    void setStartupDate(std::optional<platform::TimePoint> date) override { m_startupDate = date; }
    bool didCancel() const override { return m_didCancel; }
    void setDidCancel(bool cancelled) override { m_didCancel = cancelled; }
    std::shared_ptr<CorrelationIDs> correlationIDs() const override { return m_ids; }
    std::optional<std::string> intent() const override { return m_intent; }
    std::optional<int> payMode() const override { return m_payMode; }
    std::optional<std::string> currencyConversion() const override { return m_conversion; }
    NetworkEngine::Session networkSession() const override
    {
        NetworkEngine::Session session;
        session.hasConfig = m_config != nullptr;
        session.clientID = m_config ? m_config->clientID() : std::string();
        session.payToken = m_payToken;
        session.authToken = m_authToken;
        session.conversionType = m_conversion;
        return session;
    }
    void configureAnalytics() override { ++analyticsSetups; }
    StepPtr makeStep(StepKind kind) override;

    // Steps of these names wait; complete them with release().
    std::set<std::string> held;
    void release(const std::string& name, ErrorPtr error = nullptr);

    std::vector<std::string> ran;
    int resets = 0;
    int analyticsSetups = 0;
    std::string m_lsat;
    std::string m_authToken;
    std::optional<std::string> m_intent;
    std::optional<int> m_payMode;
    std::optional<std::string> m_conversion;

private:
    std::shared_ptr<const CheckoutConfig> m_config;
    std::string m_payToken;
    std::optional<platform::TimePoint> m_startupDate;
    bool m_didCancel = false;
    std::shared_ptr<CorrelationIDs> m_ids = std::make_shared<CorrelationIDs>();
    std::vector<std::pair<std::string, SequenceProcessor<State>::Completion>> m_waiting;
};

// Answers decoded from small JSON texts, as the server would send them.
std::shared_ptr<const CheckoutCompleteResult> approvedAnswer(std::optional<std::string> payerID,
                                                             std::optional<std::string> ecToken);
// A session with one card and one address, adjusted by the flags given.
std::shared_ptr<const UserCheckoutResult> payloadAnswer(bool billingAgreement, bool noInstrument, bool noShipping,
                                                        std::optional<std::string> correlationID = std::nullopt,
                                                        const std::string& fixture = "user-checkout-session.json");

// A realtime link that records the messages handed to it.
class FakeRealtimeLink final : public RealtimeLink, public std::enable_shared_from_this<FakeRealtimeLink> {
public:
    Authenticate webSocketAuthentication() override;
    ObserveProps observeForSetPropsMessageClosure() override;
    StopObserving stopObservingForSetPropsMessageClosure() override;
    SendApprove onApproveRTDBMessageClosure() override;
    SendCancel onCancelRTDBMessage() override;
    SendError onErrorRTDBMessageClosure() override;

    std::vector<std::string> tokens;
    std::vector<OnApprove> approvals;
    std::vector<OnCancel> cancels;
    std::vector<OnError> errors;
};

} // namespace test
} // namespace molvan
