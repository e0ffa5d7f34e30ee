#pragma once

#include "models/funding/FundingOption.h"
#include "models/funding/ModelEnums.h"
#include "models/payload/User.h"
#include "models/session/Cart.h"
#include "models/session/PaymentContingencies.h"
#include "models/session/ProviderCreditOffer.h"
#include "models/session/ShippingAddress.h"

namespace molvan {

// The seven flags of a checkout session; each false unless the server sent true.
class GQLFlags {
public:
    static constexpr std::string_view typeName = "GQLFlags";

    [[nodiscard]] bool allowChangePaymentMethod() const { return m_allowChangePaymentMethod; }
    [[nodiscard]] bool hideCartDetails() const { return m_hideCartDetails; }
    [[nodiscard]] bool isBillingAgreement() const { return m_isBillingAgreement; }
    [[nodiscard]] bool isSignupEligible() const { return m_isSignupEligible; }
    [[nodiscard]] bool showMLCreditOffer() const { return m_showMLCreditOffer; }
    [[nodiscard]] bool isChangeShippingAddressAllowed() const { return m_isChangeShippingAddressAllowed; }
    [[nodiscard]] bool hideShipping() const { return m_hideShipping; }

    friend bool operator==(const GQLFlags&, const GQLFlags&) = default;

    [[nodiscard]] static json::Decoded<GQLFlags> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    bool m_allowChangePaymentMethod = false;
    bool m_hideCartDetails = false;
    bool m_isBillingAgreement = false;
    bool m_isSignupEligible = false;
    bool m_showMLCreditOffer = false;
    bool m_isChangeShippingAddressAllowed = false;
    bool m_hideShipping = false;
};

// What the session asks the call-to-action to do. (`continue_`: the plain name is a C++ keyword.)
enum class GQLUserAction { continue_, payNow };

inline constexpr json::EnumTable<GQLUserAction, 2> kGQLUserActionRaw{{{
    {GQLUserAction::continue_, "CONTINUE"},
    {GQLUserAction::payNow, "PAY_NOW"},
}}};
constexpr const auto& rawValues(GQLUserAction) { return kGQLUserActionRaw; }

// The checkout session: cart, buyer, shipping addresses, credit offers, funding options, flags,
// contingencies, state and pay mode. Every member may be missing on the wire: lists then read empty,
// flags false and the rest absent. The three selections are found again at each read.
//
//   const CheckoutSession& session = result.payload().session();
//   if (const Plan* plan = session.selectedPlan()) mutationState.selectedPlanID = plan->id();
//   bool payNow = session.payMode() == PayMode::payNow;
class CheckoutSession {
public:
    static constexpr std::string_view typeName = "GQLCheckoutSession";

    [[nodiscard]] const std::optional<Cart>& cart() const { return m_cart; }
    [[nodiscard]] const std::optional<User>& buyer() const { return m_buyer; }
    [[nodiscard]] const std::vector<ShippingAddress>& shippingAddresses() const { return m_shippingAddresses; }
    [[nodiscard]] const std::vector<ProviderCreditOffer>& creditOffers() const { return m_creditMLCOffers; }
    [[nodiscard]] const std::vector<FundingOption>& fundingOptions() const { return m_fundingOptions; }
    [[nodiscard]] bool isBillingAgreement() const { return m_flags && m_flags->isBillingAgreement(); }
    [[nodiscard]] bool isChangePaymentMethodAllowed() const { return m_flags && m_flags->allowChangePaymentMethod(); }
    [[nodiscard]] bool isChangeShippingAddressAllowed() const { return m_flags && m_flags->isChangeShippingAddressAllowed(); }
    [[nodiscard]] bool isSignupEligible() const { return m_flags && m_flags->isSignupEligible(); }
    [[nodiscard]] const std::optional<PaymentContingencies>& paymentContingencies() const { return m_paymentContingencies; }
    [[nodiscard]] bool shouldHideCartDetails() const { return m_flags && m_flags->hideCartDetails(); }
    [[nodiscard]] bool shouldHideShipping() const { return m_flags && m_flags->hideShipping(); }
    [[nodiscard]] bool shouldShowProviderCreditOffer() const { return m_flags && m_flags->showMLCreditOffer(); }
    // The first plan marked selected, over the funding options in order and each one's allPlans in
    // order (never the solo or split plans); null when none is.
    [[nodiscard]] const Plan* selectedPlan() const;
    // The first funding option whose instrument is marked preferred; null when none is.
    [[nodiscard]] const FundingOption* preferredFundingOption() const;
    // The first shipping address marked selected; null when none is.
    [[nodiscard]] const ShippingAddress* selectedAddress() const;
    [[nodiscard]] const std::optional<CheckoutState>& state() const { return m_state; }
    [[nodiscard]] std::optional<PayMode> payMode() const;

    // The stored forms the interface reshapes.
    [[nodiscard]] const std::optional<GQLFlags>& flags() const { return m_flags; }
    [[nodiscard]] const std::optional<GQLUserAction>& userAction() const { return m_userAction; }

    friend bool operator==(const CheckoutSession&, const CheckoutSession&) = default;

    [[nodiscard]] static json::Decoded<CheckoutSession> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::vector<ShippingAddress> m_shippingAddresses;
    std::optional<GQLFlags> m_flags;
    std::optional<Cart> m_cart;
    std::optional<CheckoutState> m_state;
    std::optional<User> m_buyer;
    std::vector<ProviderCreditOffer> m_creditMLCOffers;
    std::optional<PaymentContingencies> m_paymentContingencies;
    std::vector<FundingOption> m_fundingOptions;
    std::optional<GQLUserAction> m_userAction;
};

using GQLCheckoutSession = CheckoutSession;

} // namespace molvan
