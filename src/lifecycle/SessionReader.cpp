#include "lifecycle/SessionReader.h"

#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/service/Installed.h"

namespace molvan {

namespace {

// Reads the decoded records; the pointers it hands out keep the whole answer alive.
class ModelSessionReader final : public SessionReader {
public:
    SessionFacts sessionFacts(const std::shared_ptr<const UserCheckoutResult>& result) const override
    {
        SessionFacts facts;
        if (!result)
            return facts;
        const CheckoutSession& session = result->data().checkoutSession();
        if (session.cart())
            facts.intent = session.cart()->intent();
        facts.payMode = session.payMode();
        if (const FundingOption* option = session.preferredFundingOption())
            facts.preferredFundingOption = std::shared_ptr<const FundingOption>(result, option);
        if (const Plan* plan = session.selectedPlan())
            facts.selectedPlan = std::shared_ptr<const Plan>(result, plan);
        if (!session.fundingOptions().empty() && !session.fundingOptions().front().allPlans().empty())
            facts.firstPlanOfFirstOption = std::shared_ptr<const Plan>(result, &session.fundingOptions().front().allPlans().front());
        if (const ShippingAddress* address = session.selectedAddress())
            facts.selectedAddress = std::shared_ptr<const ShippingAddress>(result, address);
        return facts;
    }

    std::optional<CurrencyConversionType> conversionType(const Plan& plan) const override
    {
        if (const auto& conversion = plan.currencyConversion())
            return conversion->type();
        return std::nullopt;
    }

    CurrencyConversionType conversionType(bool provider) const override
    {
        return provider ? CurrencyConversionType::provider : CurrencyConversionType::vendor;
    }

    std::optional<std::string> correlationID(const CheckoutCompleteResult& result) const override
    {
        return result.extensions().correlationID();
    }

    ApprovalFacts approvalFacts(const CheckoutCompleteResult& result) const override
    {
        ApprovalFacts facts;
        if (const auto& buyer = result.data().approvePayment().buyer())
            facts.buyerUserId = buyer->userId();
        facts.paymentID = result.data().paymentID();
        return facts;
    }
};

} // namespace

std::shared_ptr<SessionReader> SessionReader::models()
{
    static const auto reader = std::make_shared<ModelSessionReader>();
    return reader;
}

std::shared_ptr<SessionReader> SessionReader::current()
{
    return platform::Installed<SessionReader>::getOr(&SessionReader::models);
}

void SessionReader::install(std::shared_ptr<SessionReader> reader)
{
    platform::Installed<SessionReader>::set(std::move(reader));
}

} // namespace molvan
