#include "network/NetworkEngine.h"

#include "entry/CheckoutConfig.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "models/session/ShippingAddress.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<NetworkEngine>& installed()
{
    static std::shared_ptr<NetworkEngine> engine;
    return engine;
}
} // namespace

NetworkEngine::Session NetworkEngine::sessionFromState()
{
    const auto state = State::shared();
    Session session;
    if (const auto& config = state->config()) {
        session.hasConfig = true;
        session.clientID = config->clientID();
    }
    session.payToken = state->payToken();
    session.authToken = state->authToken();
    if (const auto& selections = state->mutationState()) {
        if (const auto& plan = selections->selectedPlan()) {
            session.hasSelectedPlan = true;
            session.selectedPlanId = plan->id();
        }
        if (const auto& address = selections->selectedAddress())
            session.selectedAddressId = address->addressID();
        if (const auto& option = selections->preferredFundingOption())
            session.preferredFundingOptionId = option->id();
        if (const auto& conversion = selections->currencyConversion())
            session.conversionType = std::string(kCurrencyConversionTypeRaw.rawValue(*conversion));
    }
    return session;
}

std::shared_ptr<NetworkEngine> NetworkEngine::current()
{
    std::lock_guard lock(g_mutex);
    return installed();
}

void NetworkEngine::install(std::shared_ptr<NetworkEngine> engine)
{
    std::lock_guard lock(g_mutex);
    installed() = std::move(engine);
}

} // namespace molvan
