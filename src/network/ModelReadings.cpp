#include "network/ModelReadings.h"

#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/json/Json.h"

namespace molvan {

ApprovedSession approvedSession(const CheckoutCompleteResult& result)
{
    ApprovedSession approved;
    const auto& session = result.data().approvePayment();
    if (const auto& buyer = session.buyer())
        approved.payerID = buyer->userId();
    if (const auto& cart = session.cart())
        approved.ecToken = cart->cartID();
    approved.paymentID = result.data().paymentID();
    approved.correlationID = result.extensions().correlationID();
    return approved;
}

PayloadReadings payloadReadings(const UserCheckoutResult& result)
{
    PayloadReadings readings;
    readings.isBillingAgreement = result.isBillingAgreement();
    readings.hasNoAvailableFI = result.hasNoAvailableFI();
    readings.hasNoAvailableShipping = result.hasNoAvailableShipping();
    readings.unsupportedContingencies = result.unsupportedContingencies();
    readings.correlationID = result.extensions().correlationID();
    return readings;
}

Result<std::shared_ptr<const CheckoutCompleteResult>> decodeApprovePaymentAnswer(const QByteArray& body)
{
    auto decoded = json::Document::decode<CheckoutCompleteResult>(body);
    if (!decoded)
        return std::unexpected(decoded.error());
    return std::make_shared<const CheckoutCompleteResult>(std::move(*decoded));
}

} // namespace molvan
