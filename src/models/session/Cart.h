#pragma once

#include "models/funding/Amount.h"
#include "models/payload/GQLGenericURL.h"

#include <cstdint>
#include <vector>

namespace molvan {

// One line item of the cart. Its amounts read as the empty amount when the server sent none.
class CartItem {
public:
    static constexpr std::string_view typeName = "GQLCartItem";

    [[nodiscard]] Amount unitPrice() const { return amountOrEmpty(m_unitPrice); }
    [[nodiscard]] Amount total() const { return amountOrEmpty(m_total); }
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::optional<std::string>& itemDescription() const { return m_itemDescription; }
    [[nodiscard]] std::int64_t quantity() const { return m_quantity; }

    [[nodiscard]] const std::optional<Amount>& storedUnitPrice() const { return m_unitPrice; }
    [[nodiscard]] const std::optional<Amount>& storedTotal() const { return m_total; }

    friend bool operator==(const CartItem&, const CartItem&) = default;

    [[nodiscard]] static json::Decoded<CartItem> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_itemDescription;
    std::string m_name;
    std::optional<Amount> m_unitPrice;
    std::int64_t m_quantity = 0;
    std::optional<Amount> m_total;
};

using GQLCartItem = CartItem;

// The cart of a checkout session. Through its getters every amount is present (the empty amount in
// place of a missing one) and links are URLs made at each read. `total()` is the cart's own total,
// never the one inside the amounts breakdown.
//
//   Approval approval{payerID, cart.cartID(), cart.intent()};
class Cart {
public:
    static constexpr std::string_view typeName = "GQLCart";

    [[nodiscard]] const std::string& intent() const { return m_intent; }
    [[nodiscard]] const std::vector<CartItem>& items() const { return m_items; }
    [[nodiscard]] Amount handlingFee() const;
    [[nodiscard]] Amount insurance() const;
    [[nodiscard]] Amount shippingAndHandling() const;
    [[nodiscard]] Amount subtotal() const;
    [[nodiscard]] Amount tax() const;
    [[nodiscard]] Amount total() const { return amountOrEmpty(m_total); }
    // The express-checkout token.
    [[nodiscard]] const std::string& cartID() const { return m_cartID; }
    [[nodiscard]] std::optional<url::Url> cancelURL() const { return urlOf(m_cancelURL); }
    [[nodiscard]] std::optional<url::Url> returnURL() const { return urlOf(m_returnURL); }

    // The stored fields the interface reshapes, and the two the approve-payment answer adds.
    [[nodiscard]] const std::optional<GQLAmounts>& amounts() const { return m_amounts; }
    [[nodiscard]] const std::optional<GQLGenericURL>& cancelLink() const { return m_cancelURL; }
    [[nodiscard]] const std::optional<GQLGenericURL>& returnLink() const { return m_returnURL; }
    [[nodiscard]] const std::optional<Amount>& storedTotal() const { return m_total; }
    [[nodiscard]] const std::optional<std::string>& paymentID() const { return m_paymentID; }
    [[nodiscard]] const std::optional<std::string>& billingToken() const { return m_billingToken; }

    friend bool operator==(const Cart&, const Cart&) = default;

    [[nodiscard]] static json::Decoded<Cart> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_cartID;
    std::string m_intent;
    std::vector<CartItem> m_items;
    std::optional<GQLAmounts> m_amounts;
    std::optional<GQLGenericURL> m_cancelURL;
    std::optional<GQLGenericURL> m_returnURL;
    std::optional<Amount> m_total;
    std::optional<std::string> m_paymentID;
    std::optional<std::string> m_billingToken;
};

using GQLCart = Cart;

} // namespace molvan
