#include "models/payload/CheckoutCompleteResult.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using models::Redact;

json::Decoded<CheckoutApprovePaymentResult> CheckoutApprovePaymentResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CheckoutApprovePaymentResult out;
    out.m_approvePayment = in.required<CheckoutSession>("approvePayment");
    if (const auto& cart = out.m_approvePayment.cart())
        out.m_paymentID = cart->paymentID();
    return in.finish(std::move(out));
}

void CheckoutApprovePaymentResult::describe(models::TextForm& form) const
{
    form.field("approvePayment", m_approvePayment);
    form.field("paymentID", m_paymentID, Redact::token);
}

json::Decoded<CheckoutCompleteResult> CheckoutCompleteResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CheckoutCompleteResult out;
    out.m_data = in.required<CheckoutApprovePaymentResult>("data");
    out.m_extensions = in.required<GQLExtensions>("extensions");
    return in.finish(std::move(out));
}

void CheckoutCompleteResult::describe(models::TextForm& form) const
{
    form.field("data", m_data);
    form.field("extensions", m_extensions);
}

json::Decoded<CheckoutSessionResult> CheckoutSessionResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CheckoutSessionResult out;
    out.m_data = in.required<CheckoutSession>("data");
    out.m_extensions = in.required<GQLExtensions>("extensions");
    return in.finish(std::move(out));
}

void CheckoutSessionResult::describe(models::TextForm& form) const
{
    form.field("data", m_data);
    form.field("extensions", m_extensions);
}

json::Decoded<CheckoutStateResult> CheckoutStateResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CheckoutStateResult out;
    {
        auto data = in.nested("data");
        out.m_checkoutSession = data.required<CheckoutSession>("checkoutSession");
    }
    out.m_extensions = in.defaulted<GQLExtensions>("extensions");
    return in.finish(std::move(out));
}

void CheckoutStateResult::describe(models::TextForm& form) const
{
    form.field("checkoutSession", m_checkoutSession);
    form.field("extensions", m_extensions);
}

json::Decoded<CurrencyConversionResult> CurrencyConversionResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CurrencyConversionResult out;
    {
        auto data = in.nested("data");
        auto update = data.nested("updateCurrencyConversionType");
        out.m_state = update.optional<CheckoutState>("state");
    }
    out.m_extensions = in.defaulted<GQLExtensions>("extensions");
    return in.finish(std::move(out));
}

void CurrencyConversionResult::describe(models::TextForm& form) const
{
    form.field("state", m_state);
    form.field("extensions", m_extensions);
}

} // namespace molvan
