#pragma once

#include "network/CheckoutRequests.h"

#include <functional>
#include <optional>
#include <string>

namespace molvan {

// What the checkout does with the answers of its own requests. `CheckoutRequests` sends them and says
// what the server answered; this decides what follows: the correlation IDs the host's errors carry, the
// bus's events (`onError` once per failure, the payload and approval events), the tracking records, and
// the way to the web when the answer leaves the app nothing to show (a failed or unsupported payload, a
// failed conversion), in the order the listeners rely on. Then the caller's completion runs on a later
// turn of the main queue.
//
// The requests keep their rules: nothing is sent without a configuration (the completion then never
// runs), a second approval is never sent, and an answer of an ended session is dropped before it gets
// here. Everything here runs on the main thread.
//
//   CheckoutAnswers::fetchPayload(accessToken, payToken, [](CheckoutRequests::PayloadResult r) { ... });
class CheckoutAnswers final {
public:
    using PayloadResult = CheckoutRequests::PayloadResult;
    using CompleteResult = CheckoutRequests::CompleteResult;
    using PollResult = CheckoutRequests::PollResult;
    using ConversionResult = CheckoutRequests::ConversionResult;

    CheckoutAnswers() = delete;

    static void fetchPayload(const std::string& accessToken, const std::string& payToken,
                             std::function<void(PayloadResult)> completion);
    static void finishCheckout(const std::string& accessToken, const std::string& payToken,
                               const std::string& selectedPlanId, std::optional<std::string> selectedAddressId,
                               std::optional<std::string> preferredFundingOptionId,
                               std::function<void(CompleteResult)> completion);
    static void setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
                                      const std::string& conversion, std::function<void(ConversionResult)> completion);
    static void requestCheckoutComplete(const std::string& authToken, const std::string& payToken,
                                        std::function<void(PollResult)> completion);

    // The user-and-checkout-session answer; `debugId` is the response's debug ID for the fallback records.
    // A failure falls back to the web; so does a session the app cannot serve (PayloadDecision).
    static void payloadAnswered(PayloadResult result, std::optional<std::string> debugId,
                                std::function<void(PayloadResult)> completion);
    // The approve-payment answer: the approval event (a failure first as `onError`, with the same error).
    // The caller hears of a failure as a request error: the undecodable (or missing) answer wrapping it.
    static void finishAnswered(CompleteResult result, std::function<void(CompleteResult)> completion);
    // The checkout-state poll's answer: tracked; a failure is reported and the poll goes on.
    static void pollAnswered(PollResult result, std::function<void(PollResult)> completion);
    // The conversion request's answer; a failure falls back to the web, `debugId` in its record.
    static void conversionAnswered(ConversionResult result, std::optional<std::string> debugId,
                                   std::function<void(ConversionResult)> completion);
};

} // namespace molvan
