#pragma once

#include "molvan/Error.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

class CheckoutCompleteResult;
class CheckoutStateResult;
class CurrencyConversionResult;
class UserCheckoutResult;

// The checkout's own GraphQL requests, and what their answers say: each request reports the server's
// answer (or the failure); what the checkout does with it (the correlation IDs, the bus's events, the
// tracking records, the web fallback) is the lifecycle's (`CheckoutAnswers`).
//
// Each request returns at once and sends nothing without a configuration (the completion then never
// runs); once sent, `answered` runs on the main thread as soon as the answer is there, with the result
// (and, for the payload and the conversion, the response's debug ID). A custom checkout without its
// server address fails at once, clearly. Answers that arrive after their session ended are dropped.
// What the requests need of the engine they read through `RequestContext`.
//
//   CheckoutRequests::fetchPayload(accessToken, payToken, [](CheckoutRequests::PayloadResult r, auto debugId) { ... });
class CheckoutRequests final {
public:
    using PayloadResult = Result<std::shared_ptr<const UserCheckoutResult>>;
    using CompleteResult = Result<std::shared_ptr<const CheckoutCompleteResult>>;
    using PollResult = Result<std::shared_ptr<const CheckoutStateResult>>;
    using ConversionResult = Result<std::shared_ptr<const CurrencyConversionResult>>;
    using DebugId = std::optional<std::string>;

    // The user-and-checkout-session query.
    static void fetchPayload(const std::string& accessToken, const std::string& payToken,
                             std::function<void(PayloadResult, DebugId)> answered);
    // The one APPROVE_PAYMENT mutation, carrying the buyer's chosen currency conversion when there is one.
    // A second one in a session is never sent. Only a 2xx answer without GraphQL errors that decodes is
    // an approval. Once `answered` has run, a cancel that waited for the answer goes on (the order was
    // not approved) or is dropped.
    static void finishCheckout(const std::string& accessToken, const std::string& payToken,
                               const std::string& selectedPlanId, std::optional<std::string> selectedAddressId,
                               std::optional<std::string> preferredFundingOptionId,
                               std::function<void(CompleteResult)> answered);
    // The conversion alone ("MOLVAN" or "VENDOR"); only a host-registered operation sends it.
    static void setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
                                      const std::string& conversion, std::function<void(ConversionResult, DebugId)> answered);
    // The checkout-state poll of the web fallback; sent only for a verified extended configuration.
    static void requestCheckoutComplete(const std::string& authToken, const std::string& payToken,
                                        std::function<void(PollResult)> answered);

    // The approve-payment answer's body, as the server sent it (absent: none came).
    [[nodiscard]] static CompleteResult readFinishAnswer(const std::optional<QByteArray>& body);

private:
    // The approve answer on the main thread: reported unless its session has ended, then a cancel that
    // waited for it goes on or is dropped.
    static void settleApproval(std::uint64_t serial, CompleteResult result, std::function<void(CompleteResult)> answered);
};

} // namespace molvan
