#include "lifecycle/NetworkSession.h"

#include "config/CheckoutConfig.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "models/session/ShippingAddress.h"

namespace molvan {

NetworkEngine::Session networkSessionFromState()
{
    const auto state = State::shared();
    NetworkEngine::Session session;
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

} // namespace molvan
