#pragma once

#include "molvan/Error.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace molvan {

class CheckoutCompleteResult;
class UserCheckoutResult;

// What the checkout reads of an approve-payment answer: the approved session's buyer user ID, its cart's ID
// (the express-checkout token), the cart's payment ID and the answer's correlation ID. Each is absent
// when the answer lacks it.
struct ApprovedSession {
    std::optional<std::string> payerID;
    std::optional<std::string> ecToken;
    std::optional<std::string> paymentID;
    std::optional<std::string> correlationID;
};

// What the checkout reads of a user-and-checkout-session answer to decide whether the in-app checkout can
// serve it: the four checks and the answer's correlation ID.
struct PayloadReadings {
    bool isBillingAgreement = false;
    bool hasNoAvailableFI = false;
    bool hasNoAvailableShipping = false;
    // One label per contingency present, in the models' fixed order ("3DS", "3DS Data", "Confirm CVV", ...).
    std::vector<std::string> unsupportedContingencies;
    std::optional<std::string> correlationID;
};

// Read from the payload models.
[[nodiscard]] ApprovedSession approvedSession(const CheckoutCompleteResult& result);
[[nodiscard]] PayloadReadings payloadReadings(const UserCheckoutResult& result);
// Decodes a whole approve-payment answer body (the session under "data" then "approvePayment", and
// "extensions"); the error is the decoder's.
[[nodiscard]] Result<std::shared_ptr<const CheckoutCompleteResult>> decodeApprovePaymentAnswer(const QByteArray& body);

} // namespace molvan
