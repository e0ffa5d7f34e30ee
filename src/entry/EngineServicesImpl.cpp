#include "entry/EngineServicesImpl.h"

#include "config/Environment.h"
#include "entry/HostReporter.h"
#include "entry/SDK.h"

#include <utility>

namespace molvan {

void EngineServicesImpl::invalidatePaysheetSession() { SDK::invalidatePaysheetSession(); }
void EngineServicesImpl::shutdown(bool fromWeb, std::function<void()> completion) { SDK::shutdown(fromWeb, std::move(completion)); }
void EngineServicesImpl::finishing() { SDK::finishing(); }
void EngineServicesImpl::logout() { SDK::logout(); }
void EngineServicesImpl::error(std::function<void()> completion) { SDK::error(std::move(completion)); }
void EngineServicesImpl::reset() { SDK::reset(); }
PayMode EngineServicesImpl::payMode() const { return SDK::payMode(); }

void EngineServicesImpl::webCheckoutApproved(std::optional<std::string> payerID, std::string token)
{
    SDK::shared().reporter().onWebApproval(std::move(payerID), std::move(token));
}

void EngineServicesImpl::webCheckoutCancelled() { SDK::shared().reporter().onWebCancel(); }
std::optional<MessageData> EngineServicesImpl::setProps() const { return SDK::props(); }
void EngineServicesImpl::setSessionToken(const std::string& token) { SDK::setSessionToken(token); }
EngineServices::RealtimeClosures EngineServicesImpl::realtimeClosures() const { return SDK::shared().realtimeClosures(); }

std::optional<QUrl> EngineServicesImpl::webURL(Environment e, const std::string& path,
                                               const std::map<std::string, std::string>& query) const
{
    if (query.empty())
        return environment::url(e, path);
    std::map<std::string, std::optional<std::string>> items(query.begin(), query.end());
    return environment::url(e, path, items);
}

std::optional<QUrl> EngineServicesImpl::routeURL(Environment e, const WebRoute& route, const std::string& payToken,
                                                 const std::string& authToken) const
{
    return environment::routeURL(e, route, payToken, authToken);
}

std::optional<std::string> EngineServicesImpl::routeURIString(Environment e, const WebRoute& route,
    const std::string& payToken, const std::string& authToken) const
{
    return environment::uriString(e, route, payToken, authToken);
}

std::optional<QUrl> EngineServicesImpl::cachePath() const { return SDK::shared().cachePath(); }
std::string EngineServicesImpl::userAgent() const { return SDK::shared().userAgent(); }
std::string EngineServicesImpl::version() const { return SDK::version; }
std::string EngineServicesImpl::phoneModel() const { return SDK::shared().phoneModel(); }

} // namespace molvan
