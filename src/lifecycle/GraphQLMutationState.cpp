#include "lifecycle/GraphQLMutationState.h"

#include "analytics/TrackingService.h"
#include "events/Events.h"
#include "lifecycle/SessionReader.h"
#include "molvan/CorrelationIDs.h"

namespace molvan {

std::shared_ptr<GraphQLMutationState> GraphQLMutationState::create()
{
    std::shared_ptr<GraphQLMutationState> state(new GraphQLMutationState);
    // Registered after construction, so the replay that may come at once finds a whole object.
    state->registerListeners();
    return state;
}

GraphQLMutationState::GraphQLMutationState()
    : m_correlationIDs(std::make_shared<CorrelationIDs>())
{
}

void GraphQLMutationState::update(const std::shared_ptr<const UserCheckoutResult>& result)
{
    auto reader = SessionReader::current();
    if (!reader || !result)
        return;
    const auto facts = reader->sessionFacts(result);
    m_intent = facts.intent;
    m_payMode = facts.payMode;
    m_preferredFundingOption = facts.preferredFundingOption;
    m_selectedPlan = facts.selectedPlan ? facts.selectedPlan : facts.firstPlanOfFirstOption;
    // What the session's plan says replaces a conversion the buyer chose before.
    m_currencyConversion = m_selectedPlan ? reader->conversionType(*m_selectedPlan) : std::nullopt;
    m_selectedAddress = facts.selectedAddress;
}

void GraphQLMutationState::registerListeners()
{
    std::weak_ptr<GraphQLMutationState> weak = weak_from_this();
    const std::string id = listenerId;
    m_registering = true;

    Events::listenFor<EventTypeData::gqlPayload>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            auto self = weak.lock();
            if (self && payload.result)
                self->update(*payload.result);
        });

    Events::listenFor<EventTypeData::shippingAddressChanged>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::shippingAddressChanged& changed, const ErrorPtr&) {
            // The click is the buyer's; the replay to a new instance (at logout) is no click.
            auto self = weak.lock();
            const bool replaying = self && self->m_registering;
            if (auto tracking = TrackingService::current(); tracking && !replaying)
                tracking->track(TrackingService::EntryKind::click, "shipping_change_tapped",
                                CodeLocation::here("GraphQLMutationState.init()"), "clicked", "review", std::nullopt,
                                "review_your_information_screen", "shipping_view");
            if (self)
                self->m_selectedAddress = changed.address;
        });

    Events::listenFor<EventTypeData::uiCurrencyConversionChanged>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::uiCurrencyConversionChanged& changed, const ErrorPtr&) {
            auto self = weak.lock();
            auto reader = SessionReader::current();
            if (self && reader)
                self->m_currencyConversion = reader->conversionType(changed.value);
        });

    Events::listenFor<EventTypeData::selectedPlanChanged>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::selectedPlanChanged& changed, const ErrorPtr&) {
            if (auto self = weak.lock())
                self->m_selectedPlan = changed.plan;
        });

    Events::listenFor<EventTypeData::sdkApprovePayment>(id, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::sdkApprovePayment& approval, const ErrorPtr&) {
            auto self = weak.lock();
            if (!self)
                return;
            auto reader = SessionReader::current();
            self->m_correlationIDs->setFinishCheckoutDebugID(
                approval.result && reader ? reader->correlationID(*approval.result) : std::nullopt);
        });
    m_registering = false;
}

} // namespace molvan
