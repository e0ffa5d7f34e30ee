#pragma once

#include "config/CheckoutConfig.h"
#include "config/Environment.h"
#include "config/PresentationMode.h"
#include "platform/dispatch/Scheduler.h"

#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

namespace ui {
class ViewController;
}
class CorrelationIDs;
class GraphQLMutationState;
class WebRoute;

// The one session state of the checkout: the context every step list runs over and what every part of
// the checkout consults about the checkout in progress. One instance, `State::shared()`, made on first
// use; all access happens on the main thread.
//
//   auto state = State::shared();
//   state->setConfig(config);              // also looks for the controller to present the sheet over
//   state->setAuthToken(token);
//   if (state->didCancel()) ...
//   state->reset();                        // at every configuration and at the end of every checkout
class State final {
public:
    [[nodiscard]] static std::shared_ptr<State> shared();

    // The buyer's selections of this checkout; replaced by reset() and resetForLogout().
    [[nodiscard]] const std::shared_ptr<GraphQLMutationState>& mutationState() const { return m_mutationState; }
    [[nodiscard]] std::shared_ptr<CorrelationIDs> correlationIDs() const;

    [[nodiscard]] const std::shared_ptr<const CheckoutConfig>& config() const { return m_config; }
    // Stores the configuration, then finds the controller to present over: the configuration's own at
    // once when it names one (and that one is kept), otherwise the key window's top-most presented
    // controller on a later turn of the main queue.
    void setConfig(std::shared_ptr<const CheckoutConfig> config);
    // The configuration when it is an extended one.
    [[nodiscard]] std::shared_ptr<const ExtendedCheckoutConfig> extendedConfig() const;
    // The configuration's environment, sandbox without one. Stage and custom log a warning at each read.
    [[nodiscard]] Environment environment() const;
    // The extended configuration's mode, modal otherwise.
    [[nodiscard]] PresentationMode presentationMode() const;

    [[nodiscard]] const std::string& payToken() const { return m_payToken; }
    void setPayToken(std::string token) { m_payToken = std::move(token); }
    [[nodiscard]] const std::string& authToken() const { return m_authToken; }
    void setAuthToken(std::string token) { m_authToken = std::move(token); }
    [[nodiscard]] const std::string& lsatAccessToken() const { return m_lsatAccessToken; }
    void setLsatAccessToken(std::string token) { m_lsatAccessToken = std::move(token); }
    [[nodiscard]] bool upgradedToken() const { return m_upgradedToken; }
    void setUpgradedToken(bool upgraded) { m_upgradedToken = upgraded; }

    [[nodiscard]] const std::shared_ptr<ui::ViewController>& presentingViewController() const { return m_presentingViewController; }
    void setPresentingViewController(std::shared_ptr<ui::ViewController> controller) { m_presentingViewController = std::move(controller); }
    [[nodiscard]] const std::shared_ptr<ui::ViewController>& paysheetViewController() const { return m_paysheetViewController; }
    void setPaysheetViewController(std::shared_ptr<ui::ViewController> controller) { m_paysheetViewController = std::move(controller); }

    // The address at which the web checkout ended. `webReturnUriString` is another name of the same value.
    [[nodiscard]] const std::string& webRedirectUriString() const { return m_webRedirectUriString; }
    void setWebRedirectUriString(std::string uri) { m_webRedirectUriString = std::move(uri); }
    [[nodiscard]] const std::string& webReturnUriString() const { return m_webRedirectUriString; }
    void setWebReturnUriString(std::string uri) { m_webRedirectUriString = std::move(uri); }
    // A second return-address string that only reset() touches.
    [[nodiscard]] const std::string& returnUriString() const { return m_returnUriString; }

    [[nodiscard]] const std::optional<platform::TimePoint>& startupDate() const { return m_startupDate; }
    void setStartupDate(std::optional<platform::TimePoint> date) { m_startupDate = date; }
    [[nodiscard]] bool didCancel() const { return m_didCancel; }
    void setDidCancel(bool cancelled) { m_didCancel = cancelled; }

    // Counts the sessions: reset() moves it on, so an answer that arrives after its session ended can
    // tell and be dropped.
    [[nodiscard]] std::uint64_t sessionGeneration() const { return m_sessionGeneration; }

    // The web checkout address of a route; absent without a configuration.
    [[nodiscard]] std::optional<QUrl> url(const WebRoute& route) const;
    [[nodiscard]] std::optional<std::string> uriString(const WebRoute& route) const;

    // Empties everything (new buyer selections, no configuration, empty tokens and addresses, no view
    // controllers, no start date, not cancelled).
    void reset();
    // Clears the buyer's part: new buyer selections, empty access tokens, not upgraded, not cancelled.
    void resetForLogout();

    // The key window's top-most presented controller, or null (logged) when there is no key window.
    [[nodiscard]] static std::shared_ptr<ui::ViewController> topMostViewController();

    State(const State&) = delete;
    State& operator=(const State&) = delete;

private:
    State();
    void configDidChange();

    std::shared_ptr<GraphQLMutationState> m_mutationState;
    std::shared_ptr<const CheckoutConfig> m_config;
    std::string m_payToken;
    std::shared_ptr<ui::ViewController> m_presentingViewController;
    std::shared_ptr<ui::ViewController> m_paysheetViewController;
    std::string m_authToken;
    std::string m_lsatAccessToken;
    bool m_upgradedToken = false;
    std::string m_webRedirectUriString;
    std::string m_returnUriString;
    std::optional<platform::TimePoint> m_startupDate;
    bool m_didCancel = false;
    std::uint64_t m_sessionGeneration = 0;
    std::uint64_t m_configGeneration = 0;
};

} // namespace molvan
