#include "molvan/Checkout.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsVTRAEvent.h"
#include "analytics/TrackApp.h"
#include "entry/CheckoutEntry.h"
#include "entry/ConfigRecord.h"
#include "entry/ConfigVerifier.h"
#include "entry/ExtendedConfig.h"
#include "entry/SDK.h"
#include "platform/log/Log.h"
#include "weblink/RealtimeLink.h"

namespace molvan {

void Checkout::set(const std::shared_ptr<const Config>& config)
{
    CheckoutEntry::set(config ? config->m_impl->record : nullptr);
}

void CheckoutEntry::set(std::shared_ptr<const CheckoutConfig> config)
{
    SDK::set(config);
    configureWebSocket(config);
}

void CheckoutEntry::configureWebSocket(const std::shared_ptr<const CheckoutConfig>& config)
{
    auto extended = std::dynamic_pointer_cast<const ExtendedConfig>(config);
    if (!extended)
        return;
    if (!ExtendedConfigVerifier().contains(extended->clientID()))
        return;
    const auto& link = extended->firebaseConfig();
    if (!link)
        return;
    SDK::RealtimeClosures closures;
    closures.authenticateWebSocketWithAccessToken = link->webSocketAuthentication();
    closures.setPropsRTDBMessageClosure = link->observeForSetPropsMessageClosure();
    closures.stopObservingSetPropsRTDBMessageClosure = link->stopObservingForSetPropsMessageClosure();
    closures.onApproveRTDBMessageClosure = link->onApproveRTDBMessageClosure();
    closures.onCancelRTDBMessageClosure = link->onCancelRTDBMessage();
    closures.onErrorRTDBMessageClosure = link->onErrorRTDBMessageClosure();
    SDK::configureWebSocket(std::move(closures));
}

void Checkout::start(Experience experience)
{
    TrackApp::inAppCheckoutTriggered(CodeLocation::here());
    Analytics::log(experience == Experience::native ? AnalyticsVTRAEvent::startCheckout()
                                                    : AnalyticsVTRAEvent::startTrelisJS());
    SDK::startup();
}

} // namespace molvan
