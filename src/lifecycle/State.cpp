#include "lifecycle/State.h"

#include "config/WebRoute.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/GraphQLMutationState.h"
#include "molvan/CorrelationIDs.h"
#include "molvan/ViewController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"
#include "platform/ui/KeyWindow.h"

namespace molvan {

std::shared_ptr<State> State::shared()
{
    // Never destroyed: listeners and queued work may still reach it while statics are torn down.
    static const auto* instance = new std::shared_ptr<State>(new State);
    return *instance;
}

State::State()
    : m_mutationState(GraphQLMutationState::create())
{
}

std::shared_ptr<CorrelationIDs> State::correlationIDs() const
{
    return m_mutationState->correlationIDs();
}

void State::setConfig(std::shared_ptr<const CheckoutConfig> config)
{
    m_config = std::move(config);
    configDidChange();
}

void State::configDidChange()
{
    // A controller the host names is the one it wants: keep it, and do not replace it by whatever the
    // key window shows a turn later (an embedded sheet would otherwise land in a controller the host did
    // not choose).
    if (m_config) {
        if (auto presenter = m_config->presentingViewController()) {
            m_presentingViewController = std::move(presenter);
            ++m_configGeneration;
            return;
        }
    }
    const auto generation = ++m_configGeneration;
    dispatch::onMain([generation] {
        auto state = State::shared();
        // A newer configuration has been stored since: its own search (or presenter) wins.
        if (generation != state->m_configGeneration)
            return;
        if (auto top = topMostViewController())
            state->m_presentingViewController = std::move(top);
    }, dispatch::Turn::later);
}

std::shared_ptr<ui::ViewController> State::topMostViewController()
{
    auto top = ui::KeyWindow::topMostViewController();
    if (!top)
        log(LogLevel::log, {"Unable to locate the top most view controller"});
    return top;
}

std::shared_ptr<const ExtendedCheckoutConfig> State::extendedConfig() const
{
    return std::dynamic_pointer_cast<const ExtendedCheckoutConfig>(m_config);
}

Environment State::environment() const
{
    if (!m_config)
        return Environment::sandbox;
    const Environment environment = m_config->environment();
    if (environment == Environment::stage || environment == Environment::custom) {
        log(LogLevel::log,
            {"\nWARNING:\n========\nA non `live` or `sandbox` environment was specified in the supplied\n"
             "config. It should be noted that these values are likely not to work\n"
             "and your mileage may vary when using them.\n"});
    }
    return environment;
}

PresentationMode State::presentationMode() const
{
    if (auto extended = extendedConfig())
        return extended->presentationMode();
    return defaultPresentationMode;
}

std::optional<QUrl> State::url(const WebRoute& route) const
{
    auto sdk = EngineServices::current();
    if (!m_config || !sdk)
        return std::nullopt;
    return sdk->routeURL(m_config->environment(), route, m_payToken, m_authToken);
}

std::optional<std::string> State::uriString(const WebRoute& route) const
{
    auto sdk = EngineServices::current();
    if (!m_config || !sdk)
        return std::nullopt;
    return sdk->routeURIString(m_config->environment(), route, m_payToken, m_authToken);
}

void State::reset()
{
    ++m_sessionGeneration;
    m_mutationState = GraphQLMutationState::create();
    m_config = nullptr;
    configDidChange();
    m_authToken.clear();
    m_lsatAccessToken.clear();
    m_payToken.clear();
    m_upgradedToken = false;
    m_paysheetViewController = nullptr;
    m_presentingViewController = nullptr;
    m_webRedirectUriString.clear();
    m_returnUriString.clear();
    m_startupDate.reset();
    m_didCancel = false;
}

void State::resetForLogout()
{
    m_mutationState = GraphQLMutationState::create();
    m_authToken.clear();
    m_lsatAccessToken.clear();
    m_upgradedToken = false;
    m_didCancel = false;
}

} // namespace molvan
