#include "entry/NetworkEngineImpl.h"

#include "entry/SDK.h"
#include "lifecycle/CheckoutAnswers.h"
#include "lifecycle/SessionAccess.h"
#include "models/payload/CheckoutCompleteResult.h"

#include <utility>

namespace molvan {

NetworkEngine::Session NetworkEngineImpl::session() const
{
    auto access = SessionAccess::current();
    return access ? access->networkSession() : Session{};
}

NetworkOperationTable NetworkEngineImpl::networkOperations() const { return SDK::shared().networkOperations(); }

void NetworkEngineImpl::fetchPayload(const std::string& accessToken, const std::string& payToken, Outcome outcome)
{
    CheckoutAnswers::fetchPayload(accessToken, payToken, [outcome = std::move(outcome)](CheckoutAnswers::PayloadResult r) {
        if (outcome)
            outcome(r ? nullptr : r.error());
    });
}

void NetworkEngineImpl::finishCheckout(const std::string& accessToken, const std::string& payToken,
    const std::string& planId, const std::optional<std::string>& addressId,
    const std::optional<std::string>& fundingOptionId, Outcome outcome)
{
    CheckoutAnswers::finishCheckout(accessToken, payToken, planId, addressId, fundingOptionId,
        [outcome = std::move(outcome)](CheckoutAnswers::CompleteResult r) {
            if (outcome)
                outcome(r ? nullptr : r.error());
        });
}

void NetworkEngineImpl::setCurrencyConversion(const std::string& accessToken, const std::string& payToken,
    const std::string& conversionType, Outcome outcome)
{
    CheckoutAnswers::setCurrencyConversion(accessToken, payToken, conversionType,
        [outcome = std::move(outcome)](CheckoutAnswers::ConversionResult r) {
            if (outcome)
                outcome(r ? nullptr : r.error());
        });
}

void NetworkEngineImpl::shutdown() { SDK::shutdown(false, nullptr); }

void NetworkEngineImpl::askCheckoutState(const std::string& authToken, const std::string& payToken,
                                         std::function<void(Result<std::optional<std::string>>)> answer)
{
    CheckoutAnswers::requestCheckoutComplete(authToken, payToken,
        [answer = std::move(answer)](CheckoutAnswers::PollResult result) {
            if (!result)
                return answer(std::unexpected(result.error()));
            std::optional<std::string> state;
            if (*result && (*result)->state())
                state = std::string(rawValues(CheckoutState{}).rawValue(*(*result)->state()));
            answer(std::move(state));
        });
}

} // namespace molvan
