#include "molvan/Config.h"

#include "entry/ConfigRecord.h"

namespace molvan {

std::shared_ptr<Config> Config::make(std::string clientID, std::string payToken, std::string universalLink,
    std::string uriScheme, OnApprove onApprove, OnCancel onCancel, OnError onError, Environment environment)
{
    auto record = ConfigRecord::make(std::move(clientID), std::move(payToken), std::move(universalLink),
        std::move(uriScheme), std::move(onApprove), std::move(onCancel), std::move(onError), environment);
    return std::shared_ptr<Config>(new Config(std::make_unique<Impl>(Impl{std::move(record)})));
}

Config::Config(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}

Config::~Config() = default;

std::string Config::clientID() const { return m_impl->record->clientID(); }
void Config::setClientID(std::string clientID) { m_impl->record->setClientID(std::move(clientID)); }
std::optional<std::string> Config::payToken() const { return m_impl->record->payToken(); }
void Config::setPayToken(std::optional<std::string> payToken) { m_impl->record->setPayToken(std::move(payToken)); }
Environment Config::environment() const { return m_impl->record->environment(); }
void Config::setEnvironment(Environment environment) { m_impl->record->setEnvironment(environment); }
std::string Config::uriScheme() const { return m_impl->record->uriScheme(); }
void Config::setUriScheme(std::string uriScheme) { m_impl->record->setUriScheme(std::move(uriScheme)); }
std::string Config::universalLink() const { return m_impl->record->universalLink(); }
void Config::setUniversalLink(std::string universalLink) { m_impl->record->setUniversalLink(std::move(universalLink)); }

Config::OnAuthenticate Config::onAuthenticate() const { return m_impl->record->onAuthenticate(); }
void Config::setOnAuthenticate(OnAuthenticate v) { m_impl->record->setOnAuthenticate(std::move(v)); }
Config::OnWebAuthenticate Config::onWebAuthenticate() const { return m_impl->record->onWebAuthenticate(); }
void Config::setOnWebAuthenticate(OnWebAuthenticate v) { m_impl->record->setOnWebAuthenticate(std::move(v)); }
Config::OnApprove Config::onApprove() const { return m_impl->record->onApprove(); }
void Config::setOnApprove(OnApprove v) { m_impl->record->setOnApprove(std::move(v)); }
Config::OnCancel Config::onCancel() const { return m_impl->record->onCancel(); }
void Config::setOnCancel(OnCancel v) { m_impl->record->setOnCancel(std::move(v)); }
Config::OnError Config::onError() const { return m_impl->record->onError(); }
void Config::setOnError(OnError v) { m_impl->record->setOnError(std::move(v)); }
Config::OnLogout Config::onLogout() const { return m_impl->record->onLogout(); }
void Config::setOnLogout(OnLogout v) { m_impl->record->setOnLogout(std::move(v)); }

std::shared_ptr<ui::ViewController> Config::presentingViewController() const
{
    return m_impl->record->presentingViewController();
}

void Config::setPresentingViewController(std::shared_ptr<ui::ViewController> presenter)
{
    m_impl->record->setPresentingViewController(std::move(presenter));
}

bool Config::isEqual(const Config& other) const { return m_impl->record->isEqual(*other.m_impl->record); }

std::string Config::description() const { return m_impl->record->description(); }

} // namespace molvan
