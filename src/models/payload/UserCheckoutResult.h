#pragma once

#include "models/payload/GQLExtensions.h"
#include "models/session/CheckoutSession.h"

namespace molvan {

// The buyer and the checkout session of a user-and-checkout-session answer.
class UserCheckoutPayload {
public:
    static constexpr std::string_view typeName = "GQLUserCheckoutPayload";

    [[nodiscard]] const std::optional<User>& user() const { return m_user; }
    [[nodiscard]] const CheckoutSession& session() const { return m_checkoutSession; }
    [[nodiscard]] const CheckoutSession& checkoutSession() const { return m_checkoutSession; }

    friend bool operator==(const UserCheckoutPayload&, const UserCheckoutPayload&) = default;

    [[nodiscard]] static json::Decoded<UserCheckoutPayload> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<User> m_user;
    CheckoutSession m_checkoutSession;
};

using GQLUserCheckoutPayload = UserCheckoutPayload;

// The decoded answer of the user-and-checkout-session query: the payload the paysheet is built from,
// and the four checks that decide whether the in-app checkout can serve the order at all.
//
//   Result<UserCheckoutResult> r = json::Document::decode<UserCheckoutResult>(body);
//   if (r && r->issues().empty()) fire(gqlPayload, *r);
//   else if (r) fallBackToWeb(UserCheckoutResult::fallbackReason(r->issues()), UserCheckoutResult::fallbackMessage(r->issues()));
class UserCheckoutResult {
public:
    static constexpr std::string_view typeName = "UserCheckoutResult";

    [[nodiscard]] const UserCheckoutPayload& data() const { return m_data; }
    [[nodiscard]] const GQLExtensions& extensions() const { return m_extensions; }
    [[nodiscard]] const UserCheckoutPayload& payload() const { return m_data; }

    // True only when the session's flags say so; false without flags.
    [[nodiscard]] bool isBillingAgreement() const;
    [[nodiscard]] bool hasNoAvailableFI() const;
    // False when the flags hide shipping; otherwise true exactly when there is no shipping address.
    [[nodiscard]] bool hasNoAvailableShipping() const;
    // One label per present payment contingency, in their fixed order.
    [[nodiscard]] std::vector<std::string> unsupportedContingencies() const;

    // The issue texts of the four checks, all run, in order: "Billing agreement",
    // "Financial Instruments", "Shipping Addresses", "Contingencies: " + labels joined with ", ".
    // Empty when the in-app checkout can serve the order.
    [[nodiscard]] std::vector<std::string> issues() const;
    // The fall-back-to-web reason and message for a non-empty list of issues.
    [[nodiscard]] static std::string fallbackReason(const std::vector<std::string>& issues);
    [[nodiscard]] static std::string fallbackMessage(const std::vector<std::string>& issues);

    friend bool operator==(const UserCheckoutResult&, const UserCheckoutResult&) = default;

    [[nodiscard]] static json::Decoded<UserCheckoutResult> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    UserCheckoutPayload m_data;
    GQLExtensions m_extensions;
};

} // namespace molvan
