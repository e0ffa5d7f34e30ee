#include "models/session/CheckoutSession.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

json::Decoded<GQLFlags> GQLFlags::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    GQLFlags out;
    out.m_allowChangePaymentMethod = in.defaulted<bool>("allowChangePaymentMethod", false);
    out.m_hideCartDetails = in.defaulted<bool>("hideCartDetails", false);
    out.m_isBillingAgreement = in.defaulted<bool>("isBillingAgreement", false);
    out.m_isSignupEligible = in.defaulted<bool>("isSignupEligible", false);
    out.m_showMLCreditOffer = in.defaulted<bool>("showMLCreditOffer", false);
    out.m_isChangeShippingAddressAllowed = in.defaulted<bool>("isChangeShippingAddressAllowed", false);
    out.m_hideShipping = in.defaulted<bool>("hideShipping", false);
    return in.finish(std::move(out));
}

void GQLFlags::describe(models::TextForm& form) const
{
    form.field("allowChangePaymentMethod", m_allowChangePaymentMethod);
    form.field("hideCartDetails", m_hideCartDetails);
    form.field("isBillingAgreement", m_isBillingAgreement);
    form.field("isSignupEligible", m_isSignupEligible);
    form.field("showMLCreditOffer", m_showMLCreditOffer);
    form.field("isChangeShippingAddressAllowed", m_isChangeShippingAddressAllowed);
    form.field("hideShipping", m_hideShipping);
}

const Plan* CheckoutSession::selectedPlan() const
{
    for (const auto& option : m_fundingOptions) {
        for (const auto& plan : option.allPlans()) {
            if (plan.isSelected())
                return &plan;
        }
    }
    return nullptr;
}

const FundingOption* CheckoutSession::preferredFundingOption() const
{
    for (const auto& option : m_fundingOptions) {
        if (option.fundingInstrument().isPreferred())
            return &option;
    }
    return nullptr;
}

const ShippingAddress* CheckoutSession::selectedAddress() const
{
    for (const auto& address : m_shippingAddresses) {
        if (address.isSelected())
            return &address;
    }
    return nullptr;
}

std::optional<PayMode> CheckoutSession::payMode() const
{
    if (!m_userAction)
        return std::nullopt;
    return *m_userAction == GQLUserAction::payNow ? PayMode::payNow : PayMode::continue_;
}

json::Decoded<CheckoutSession> CheckoutSession::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CheckoutSession out;
    out.m_shippingAddresses = in.defaulted<std::vector<ShippingAddress>>("shippingAddresses");
    out.m_flags = in.optional<GQLFlags>("flags");
    out.m_cart = in.optional<Cart>("cart");
    out.m_creditMLCOffers = in.defaulted<std::vector<ProviderCreditOffer>>("creditMLCOffers");
    out.m_fundingOptions = in.defaulted<std::vector<FundingOption>>("fundingOptions");
    out.m_state = in.optional<CheckoutState>("state");
    out.m_buyer = in.optional<User>("buyer");
    out.m_paymentContingencies = in.optional<PaymentContingencies>("paymentContingencies");
    out.m_userAction = in.optional<GQLUserAction>("userAction");
    return in.finish(std::move(out));
}

void CheckoutSession::describe(models::TextForm& form) const
{
    form.field("shippingAddresses", m_shippingAddresses);
    form.field("flags", m_flags);
    form.field("cart", m_cart);
    form.field("state", m_state);
    form.field("buyer", m_buyer);
    form.field("creditMLCOffers", m_creditMLCOffers);
    form.field("paymentContingencies", m_paymentContingencies);
    form.field("fundingOptions", m_fundingOptions);
    form.field("userAction", m_userAction);
}

} // namespace molvan
