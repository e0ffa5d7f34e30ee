#pragma once

#include "models/payload/GQLExtensions.h"
#include "models/session/CheckoutSession.h"

namespace molvan {

// The object under "data" of an approve-payment answer: the session the mutation returns and the
// payment ID lifted from its cart while decoding.
class CheckoutApprovePaymentResult {
public:
    static constexpr std::string_view typeName = "CheckoutApprovePaymentResult";

    [[nodiscard]] const CheckoutSession& session() const { return m_approvePayment; }
    [[nodiscard]] const CheckoutSession& approvePayment() const { return m_approvePayment; }
    [[nodiscard]] const std::optional<std::string>& paymentID() const { return m_paymentID; }

    friend bool operator==(const CheckoutApprovePaymentResult&, const CheckoutApprovePaymentResult&) = default;

    [[nodiscard]] static json::Decoded<CheckoutApprovePaymentResult> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    CheckoutSession m_approvePayment;
    std::optional<std::string> m_paymentID;
};

// The whole approve-payment answer, carried by the approve-payment event.
//
//   auto r = json::Document::decode<CheckoutCompleteResult>(body);
//   const auto& buyer = r->data().session().buyer();   // its userId is the payer ID
//   correlation.setFinishCheckoutDebugID(r->extensions().correlationID());
class CheckoutCompleteResult {
public:
    static constexpr std::string_view typeName = "CheckoutCompleteResult";

    [[nodiscard]] const CheckoutApprovePaymentResult& data() const { return m_data; }
    [[nodiscard]] const GQLExtensions& extensions() const { return m_extensions; }

    friend bool operator==(const CheckoutCompleteResult&, const CheckoutCompleteResult&) = default;

    [[nodiscard]] static json::Decoded<CheckoutCompleteResult> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    CheckoutApprovePaymentResult m_data;
    GQLExtensions m_extensions;
};

// A whole answer with the session directly under "data" (the declared result of the approve-payment
// operation object; the approve answer itself decodes as CheckoutCompleteResult). No equality.
class CheckoutSessionResult {
public:
    static constexpr std::string_view typeName = "CheckoutSessionResult";

    [[nodiscard]] const CheckoutSession& payload() const { return m_data; }
    [[nodiscard]] const CheckoutSession& data() const { return m_data; }
    [[nodiscard]] const GQLExtensions& extensions() const { return m_extensions; }

    [[nodiscard]] static json::Decoded<CheckoutSessionResult> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    CheckoutSession m_data;
    GQLExtensions m_extensions;
};

// The answer of the checkout-state poll, which selects only "data"."checkoutSession"."state".
// Only an approved state ends the web flow; an absent state means "keep polling".
//
//   auto r = json::Document::decode<CheckoutStateResult>(body);
//   if (r && r->state() == CheckoutState::approved) finishWebFlow();
class CheckoutStateResult {
public:
    static constexpr std::string_view typeName = "CheckoutStateResult";

    [[nodiscard]] const std::optional<CheckoutState>& state() const { return m_checkoutSession.state(); }
    [[nodiscard]] const CheckoutSession& checkoutSession() const { return m_checkoutSession; }
    // Empty when the answer had none: the poll needs only the state.
    [[nodiscard]] const GQLExtensions& extensions() const { return m_extensions; }

    friend bool operator==(const CheckoutStateResult&, const CheckoutStateResult&) = default;

    [[nodiscard]] static json::Decoded<CheckoutStateResult> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    CheckoutSession m_checkoutSession;
    GQLExtensions m_extensions;
};

// The answer of the currency-conversion mutation sent on its own, which selects only
// "data"."updateCurrencyConversionType"."state". (The built-in flow carries the conversion inside the
// approve-payment mutation instead.) Its correlation ID, when there is one, is the conversion's debug ID.
//
//   auto r = json::Document::decode<CurrencyConversionResult>(body);
//   correlation.setCurrencyConversionDebugID(r ? r->extensions().correlationID() : std::nullopt);
class CurrencyConversionResult {
public:
    static constexpr std::string_view typeName = "CurrencyConversionResult";

    [[nodiscard]] const std::optional<CheckoutState>& state() const { return m_state; }
    // Empty when the answer had none.
    [[nodiscard]] const GQLExtensions& extensions() const { return m_extensions; }

    friend bool operator==(const CurrencyConversionResult&, const CurrencyConversionResult&) = default;

    [[nodiscard]] static json::Decoded<CurrencyConversionResult> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<CheckoutState> m_state;
    GQLExtensions m_extensions;
};

} // namespace molvan
