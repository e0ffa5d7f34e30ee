#include "models/session/Cart.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using models::Redact;

json::Decoded<CartItem> CartItem::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CartItem out;
    out.m_itemDescription = in.optional<std::string>("description");
    out.m_name = in.defaulted<std::string>("name");
    out.m_unitPrice = in.optional<Amount>("unitPrice");
    out.m_quantity = in.defaulted<std::int64_t>("quantity", 0);
    out.m_total = in.optional<Amount>("total");
    return in.finish(std::move(out));
}

void CartItem::describe(models::TextForm& form) const
{
    form.field("itemDescription", m_itemDescription);
    form.field("name", m_name);
    form.field("unitPrice", m_unitPrice);
    form.field("quantity", m_quantity);
    form.field("total", m_total);
}

namespace {
Amount breakdown(const std::optional<GQLAmounts>& amounts, const std::optional<Amount>& (GQLAmounts::*member)() const)
{
    return amounts ? amountOrEmpty(((*amounts).*member)()) : Amount::empty();
}
} // namespace

Amount Cart::handlingFee() const { return breakdown(m_amounts, &GQLAmounts::handlingFee); }
Amount Cart::insurance() const { return breakdown(m_amounts, &GQLAmounts::insurance); }
Amount Cart::shippingAndHandling() const { return breakdown(m_amounts, &GQLAmounts::shippingAndHandling); }
Amount Cart::subtotal() const { return breakdown(m_amounts, &GQLAmounts::subtotal); }
Amount Cart::tax() const { return breakdown(m_amounts, &GQLAmounts::tax); }

json::Decoded<Cart> Cart::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Cart out;
    out.m_cartID = in.defaulted<std::string>("cartId");
    out.m_intent = in.defaulted<std::string>("intent");
    out.m_items = in.defaulted<std::vector<CartItem>>("items");
    out.m_amounts = in.optional<GQLAmounts>("amounts");
    out.m_cancelURL = in.optional<GQLGenericURL>("cancelUrl");
    out.m_returnURL = in.optional<GQLGenericURL>("returnUrl");
    out.m_total = in.optional<Amount>("total");
    out.m_paymentID = in.optional<std::string>("paymentId");
    out.m_billingToken = in.optional<std::string>("billingToken");
    return in.finish(std::move(out));
}

void Cart::describe(models::TextForm& form) const
{
    form.field("cartID", m_cartID, Redact::token);
    form.field("intent", m_intent);
    form.field("items", m_items);
    form.field("amounts", m_amounts);
    form.field("cancelURL", m_cancelURL);
    form.field("returnURL", m_returnURL);
    form.field("total", m_total);
    form.field("paymentID", m_paymentID, Redact::token);
    form.field("billingToken", m_billingToken, Redact::token);
}

} // namespace molvan
