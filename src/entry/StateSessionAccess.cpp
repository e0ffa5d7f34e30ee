#include "entry/StateSessionAccess.h"

#include "config/CheckoutConfig.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/NetworkSession.h"
#include "lifecycle/NetworkSteps.h"
#include "lifecycle/State.h"
#include "lifecycle/steps/error/MoveToErrorPageStep.h"
#include "lifecycle/steps/shutdown/ApproveWebCheckoutStep.h"
#include "lifecycle/steps/shutdown/DismissPaysheetStep.h"
#include "lifecycle/steps/shutdown/MoveToFinishingPage.h"
#include "lifecycle/steps/shutdown/MoveToShutdownPage.h"
#include "lifecycle/steps/shutdown/ResetEnvironmentStep.h"
#include "lifecycle/steps/shutdown/ShutdownFirebaseStep.h"
#include "lifecycle/steps/startup/AuthenticateStep.h"
#include "lifecycle/steps/startup/BeginAnalyticsStep.h"
#include "lifecycle/steps/startup/ConfigureUIStep.h"
#include "lifecycle/steps/startup/EligibilityStep.h"
#include "lifecycle/steps/startup/InitializeFirebaseStep.h"
#include "lifecycle/steps/startup/InitializeUIStep.h"
#include "lifecycle/steps/startup/LSATUpgradeTask.h"
#include "lifecycle/steps/startup/LogoutStep.h"
#include "lifecycle/steps/startup/MoveToHomepageStep.h"
#include "lifecycle/steps/startup/UpdateClientConfigStep.h"
#include "models/funding/ModelEnums.h"

namespace molvan {

std::shared_ptr<SessionAccess> StateSessionAccess::make()
{
    return std::make_shared<StateSessionAccess>();
}

std::shared_ptr<State> StateSessionAccess::state()
{
    return State::shared();
}

void StateSessionAccess::reset()
{
    State::shared()->reset();
}

std::shared_ptr<const CheckoutConfig> StateSessionAccess::config() const
{
    return State::shared()->config();
}

void StateSessionAccess::setConfig(std::shared_ptr<const CheckoutConfig> config)
{
    State::shared()->setConfig(std::move(config));
}

std::string StateSessionAccess::payToken() const
{
    return State::shared()->payToken();
}

void StateSessionAccess::setPayToken(std::string token)
{
    State::shared()->setPayToken(std::move(token));
}

std::string StateSessionAccess::authToken() const
{
    return State::shared()->authToken();
}

void StateSessionAccess::setLsatAccessToken(std::string token)
{
    State::shared()->setLsatAccessToken(std::move(token));
}

std::optional<platform::TimePoint> StateSessionAccess::startupDate() const
{
    return State::shared()->startupDate();
}

void StateSessionAccess::setStartupDate(std::optional<platform::TimePoint> date)
{
    State::shared()->setStartupDate(date);
}

bool StateSessionAccess::didCancel() const
{
    return State::shared()->didCancel();
}

void StateSessionAccess::setDidCancel(bool cancelled)
{
    State::shared()->setDidCancel(cancelled);
}

std::shared_ptr<CorrelationIDs> StateSessionAccess::correlationIDs() const
{
    return State::shared()->correlationIDs();
}

std::optional<std::string> StateSessionAccess::intent() const
{
    const auto& selections = State::shared()->mutationState();
    return selections ? selections->intent() : std::nullopt;
}

std::optional<int> StateSessionAccess::payMode() const
{
    const auto& selections = State::shared()->mutationState();
    if (!selections || !selections->payMode())
        return std::nullopt;
    return static_cast<int>(rawValue(*selections->payMode()));
}

std::optional<std::string> StateSessionAccess::currencyConversion() const
{
    const auto& selections = State::shared()->mutationState();
    if (!selections || !selections->currencyConversion())
        return std::nullopt;
    return std::string(rawValue(*selections->currencyConversion()));
}

NetworkEngine::Session StateSessionAccess::networkSession() const
{
    return networkSessionFromState();
}

void StateSessionAccess::configureAnalytics()
{
    BeginAnalyticsStep::configureAnalytics();
}

SessionAccess::StepPtr StateSessionAccess::makeStep(StepKind kind)
{
    switch (kind) {
    case StepKind::configureUI: return std::make_shared<ConfigureUIStep>();
    case StepKind::initializeUI: return std::make_shared<InitializeUIStep>();
    case StepKind::initializeFirebase: return std::make_shared<InitializeFirebaseStep>();
    case StepKind::updateClientConfig: return std::make_shared<UpdateClientConfigStep>();
    case StepKind::authenticate: return std::make_shared<AuthenticateStep>();
    case StepKind::eligibility: return std::make_shared<EligibilityStep>();
    case StepKind::lsatUpgrade: return std::make_shared<LSATUpgradeTask>();
    case StepKind::moveToHomepage: return std::make_shared<MoveToHomepageStep>();
    case StepKind::moveToFinishingPage: return std::make_shared<MoveToFinishingPage>();
    case StepKind::moveToShutdownPage: return std::make_shared<MoveToShutdownPage>();
    case StepKind::shutdownFirebase: return std::make_shared<ShutdownFirebaseStep>();
    case StepKind::dismissPaysheet: return std::make_shared<DismissPaysheetStep>();
    case StepKind::resetEnvironment: return std::make_shared<ResetEnvironmentStep>();
    case StepKind::approveWebCheckout: return std::make_shared<ApproveWebCheckoutStep>();
    case StepKind::logout: return std::make_shared<LogoutStep>();
    case StepKind::moveToErrorPage: return std::make_shared<MoveToErrorPageStep>();
    case StepKind::beginAnalytics: return std::make_shared<BeginAnalyticsStep>();
    case StepKind::inboundNetwork: return std::make_shared<InboundNetworkStep>();
    case StepKind::outboundNetwork: return std::make_shared<OutboundNetworkStep>();
    }
    return nullptr;
}

} // namespace molvan
