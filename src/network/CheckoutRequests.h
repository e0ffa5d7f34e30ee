#pragma once

#include "platform/error/Error.h"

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

// The checkout's own GraphQL requests and the handling of their answers: what reaches the bus, the
// correlation IDs, the tracking records and the web fallback, in the order the listeners rely on.
//
// Each request returns at once and sends nothing without a configuration (the completion then never
// runs); once sent, its answer is handled on the main thread, then `completion` runs on a later turn of
// the main queue with the result. A custom checkout without its server address fails at once, clearly.
// Answers that arrive after their session ended are dropped. What the requests need of the engine they
// read through `RequestContext`.
//
//   CheckoutRequests::fetchPayload(accessToken, payToken, [](CheckoutRequests::PayloadResult r) { ... });
class CheckoutRequests final {
public:
    using PayloadResult = Result<std::shared_ptr<const UserCheckoutResult>>;
    using CompleteResult = Result<std::shared_ptr<const CheckoutCompleteResult>>;
    using PollResult = Result<std::shared_ptr<const CheckoutStateResult>>;
    using ConversionResult = Result<std::shared_ptr<const CurrencyConversionResult>>;

    // The user-and-checkout-session query.
    static void fetchPayload(const std::string& accessToken, const std::string& payToken,
                             std::function<void(PayloadResult)> completion);
    // The one APPROVE_PAYMENT mutation, carrying the buyer's chosen currency conversion when there is one.
    // A second one in a session is never sent.
    static void finishCheckout(const std::string& accessToken, const std::string& payToken,
                               const std::string& selectedPlanId, std::optional<std::string> selectedAddressId,
                               std::optional<std::string> preferredFundingOptionId,
                               std::function<void(CompleteResult)> completion);
    // The conversion alone ("MOLVAN" or "VENDOR"); only a host-registered operation sends it.
    static void setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
                                      const std::string& conversion, std::function<void(ConversionResult)> completion);
    // The checkout-state poll of the web fallback; sent only for a verified extended configuration.
    static void requestCheckoutComplete(const std::string& authToken, const std::string& payToken,
                                        std::function<void(PollResult)> completion);

    // The user-and-checkout-session answer; `debugId` is the response's debug ID for the fallback records.
    static void handlePayloadAnswer(PayloadResult result, std::optional<std::string> debugId,
                                    std::function<void(PayloadResult)> completion);
    // The approve-payment answer's body, absent after a transport failure.
    static void handleFinishAnswer(std::optional<QByteArray> body, std::function<void(CompleteResult)> completion);
    static void handleFinishFailure(ErrorPtr error, std::function<void(CompleteResult)> completion);
    // The checkout-state poll's answer.
    static void handlePollAnswer(PollResult result, std::function<void(PollResult)> completion);
    // The conversion request's answer; `debugId` goes into the fallback record.
    static void handleConversionAnswer(ConversionResult result, std::optional<std::string> debugId,
                                       std::function<void(ConversionResult)> completion);

private:
    // The approve answer on the main thread: delivered unless its session has ended, then a cancel that
    // waited for it goes on or is dropped.
    static void settleApproval(std::uint64_t serial, CompleteResult result, std::function<void(CompleteResult)> completion);
};

} // namespace molvan
