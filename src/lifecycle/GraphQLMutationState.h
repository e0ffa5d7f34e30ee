#pragma once

#include "models/funding/ModelEnums.h"

#include <memory>
#include <optional>
#include <string>

namespace molvan {

class CorrelationIDs;
class UserCheckoutResult;
class FundingOption;
class Plan;
class ShippingAddress;

// What the buyer has chosen in the checkout in progress (preferred funding option, plan, currency
// conversion, shipping address), with the cart's intent and the pay mode the last checkout session
// reported, and the correlation IDs of the session's GraphQL answers. No request is sent when a choice
// changes; the choices are read when the checkout finishes.
//
// It keeps itself current from the bus: made with create(), it registers five listeners (the payload and
// four choice or result kinds) under one id shared by every instance, so only the newest instance follows
// the bus. The listeners hold it weakly.
//
//   auto selections = GraphQLMutationState::create();   // replays what the bus holds at once
//   selections->selectedPlan();
class GraphQLMutationState final : public std::enable_shared_from_this<GraphQLMutationState> {
public:
    // The listener id every instance registers under.
    static constexpr const char* listenerId = "MolvanCheckoutInternal.GraphQLMutationState";

    [[nodiscard]] static std::shared_ptr<GraphQLMutationState> create();

    [[nodiscard]] const std::shared_ptr<const FundingOption>& preferredFundingOption() const { return m_preferredFundingOption; }
    void setPreferredFundingOption(std::shared_ptr<const FundingOption> option) { m_preferredFundingOption = std::move(option); }
    [[nodiscard]] const std::shared_ptr<const Plan>& selectedPlan() const { return m_selectedPlan; }
    void setSelectedPlan(std::shared_ptr<const Plan> plan) { m_selectedPlan = std::move(plan); }
    [[nodiscard]] const std::optional<CurrencyConversionType>& currencyConversion() const { return m_currencyConversion; }
    void setCurrencyConversion(std::optional<CurrencyConversionType> type) { m_currencyConversion = type; }
    [[nodiscard]] const std::shared_ptr<const ShippingAddress>& selectedAddress() const { return m_selectedAddress; }
    void setSelectedAddress(std::shared_ptr<const ShippingAddress> address) { m_selectedAddress = std::move(address); }
    [[nodiscard]] const std::optional<std::string>& intent() const { return m_intent; }
    void setIntent(std::optional<std::string> intent) { m_intent = std::move(intent); }
    [[nodiscard]] const std::optional<PayMode>& payMode() const { return m_payMode; }
    void setPayMode(std::optional<PayMode> mode) { m_payMode = mode; }

    // Never null; the object stays, its three IDs change.
    [[nodiscard]] const std::shared_ptr<CorrelationIDs>& correlationIDs() const { return m_correlationIDs; }

    // Replaces all six choice fields from the answer's checkout session (absence included). Only the
    // payload listener calls it.
    void update(const std::shared_ptr<const UserCheckoutResult>& result);

    GraphQLMutationState(const GraphQLMutationState&) = delete;
    GraphQLMutationState& operator=(const GraphQLMutationState&) = delete;

private:
    GraphQLMutationState();
    void registerListeners();

    std::shared_ptr<const FundingOption> m_preferredFundingOption;
    std::shared_ptr<const Plan> m_selectedPlan;
    std::optional<CurrencyConversionType> m_currencyConversion;
    std::shared_ptr<const ShippingAddress> m_selectedAddress;
    std::optional<std::string> m_intent;
    std::optional<PayMode> m_payMode;
    std::shared_ptr<CorrelationIDs> m_correlationIDs;
    bool m_registering = false;
};

} // namespace molvan
