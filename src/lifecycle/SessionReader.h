#pragma once

#include "models/funding/ModelEnums.h"

#include <memory>
#include <optional>
#include <string>

namespace molvan {

class UserCheckoutResult;
class CheckoutCompleteResult;
class FundingOption;
class Plan;
class ShippingAddress;

// What the checkout lifecycle reads of the decoded checkout models: the buyer selections of a checkout
// session, the correlation ID of an approval, and the buyer and payment of an approved session. The
// lifecycle reads the models only through it, so its rules can be tested on their own.
//
// current() is the installed reader, or the one over the decoded model records when none is installed
// (tests install a fake). Pointers it hands out share ownership with the record they come from, so they
// stay valid as long as they are held.
//
//   if (auto reader = SessionReader::current())
//       auto facts = reader->sessionFacts(result);
class SessionReader {
public:
    // The parts of a user-and-checkout-session answer's checkout session the buyer selections take.
    struct SessionFacts {
        // The cart's intent; absent when the session has no cart (a cart without one reads as "").
        std::optional<std::string> intent;
        std::optional<PayMode> payMode;
        // The first funding option whose instrument is marked preferred.
        std::shared_ptr<const FundingOption> preferredFundingOption;
        // The first plan marked selected, over the funding options in order and each one's plans in order.
        std::shared_ptr<const Plan> selectedPlan;
        // The first plan of the first funding option.
        std::shared_ptr<const Plan> firstPlanOfFirstOption;
        // The first shipping address marked selected.
        std::shared_ptr<const ShippingAddress> selectedAddress;
    };
    // What the web side is told of a native approval.
    struct ApprovalFacts {
        std::optional<std::string> buyerUserId; // the approved session's buyer's user id
        std::optional<std::string> paymentID;
    };

    virtual ~SessionReader() = default;

    [[nodiscard]] virtual SessionFacts sessionFacts(const std::shared_ptr<const UserCheckoutResult>& result) const = 0;
    // The conversion type of a plan's currency conversion; absent when it has none.
    [[nodiscard]] virtual std::optional<CurrencyConversionType> conversionType(const Plan& plan) const = 0;
    // `provider` for true, `vendor` for false.
    [[nodiscard]] virtual CurrencyConversionType conversionType(bool provider) const = 0;
    // The approve-payment answer's `extensions.correlationID`.
    [[nodiscard]] virtual std::optional<std::string> correlationID(const CheckoutCompleteResult& result) const = 0;
    [[nodiscard]] virtual ApprovalFacts approvalFacts(const CheckoutCompleteResult& result) const = 0;

    [[nodiscard]] static std::shared_ptr<SessionReader> current();
    static void install(std::shared_ptr<SessionReader> reader);
    // The reader over the decoded model records.
    [[nodiscard]] static std::shared_ptr<SessionReader> models();
};

} // namespace molvan
