#pragma once

#include "lifecycle/SessionAccess.h"

#include <memory>

namespace molvan {

// The engine's view of the session: the one `State` and the lifecycle's step classes. The engine installs
// it when nothing else was installed first (tests install their own).
class StateSessionAccess final : public SessionAccess {
public:
    [[nodiscard]] static std::shared_ptr<SessionAccess> make();

    std::shared_ptr<State> state() override;
    void reset() override;
    std::shared_ptr<const CheckoutConfig> config() const override;
    void setConfig(std::shared_ptr<const CheckoutConfig> config) override;
    std::string payToken() const override;
    void setPayToken(std::string token) override;
    std::string authToken() const override;
    void setLsatAccessToken(std::string token) override;
    std::optional<platform::TimePoint> startupDate() const override;
    void setStartupDate(std::optional<platform::TimePoint> date) override;
    bool didCancel() const override;
    void setDidCancel(bool cancelled) override;
    std::shared_ptr<CorrelationIDs> correlationIDs() const override;
    std::optional<std::string> intent() const override;
    std::optional<int> payMode() const override;
    std::optional<std::string> currencyConversion() const override;
    NetworkEngine::Session networkSession() const override;
    void configureAnalytics() override;
    StepPtr makeStep(StepKind kind) override;
};

} // namespace molvan
