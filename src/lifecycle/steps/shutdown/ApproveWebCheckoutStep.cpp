#include "lifecycle/steps/shutdown/ApproveWebCheckoutStep.h"

#include "lifecycle/EngineServices.h"
#include "platform/log/Log.h"

#include "platform/url/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvan {

namespace {

// The value of the first item with exactly this name; an item written without "=" has no value.
std::optional<std::string> first(const url::QueryItems& items, std::string_view name)
{
    const auto* item = url::firstItem(items, name);
    return item ? item->value : std::nullopt;
}

} // namespace

ApproveWebCheckoutStep::ApproveWebCheckoutStep()
    : StateStep(nullptr, "Approve Web Checkout", &ApproveWebCheckoutStep::run)
{
}

void ApproveWebCheckoutStep::run(std::shared_ptr<State> context, StepCompletion completion)
{
    log(LogLevel::log, {"\nApprove Web Checkout\n=========================\nApprove our web checkout after checking via the fallback flow"});
    auto done = [&completion] {
        if (completion)
            completion(nullptr);
    };
    if (!context)
        return done();
    auto sdk = EngineServices::current();
    auto send = sdk ? sdk->realtimeClosures().onApproveRTDBMessageClosure : nullptr;
    const auto address = url::Url::parse(context->webRedirectUriString());
    const auto items = address ? address->queryItems() : std::nullopt;
    if (!items || items->empty()) {
        // No return from the web page: closed by the buyer, or approved on the poll's road.
        if (sdk && context->didCancel())
            sdk->webCheckoutCancelled();
        else if (sdk)
            sdk->webCheckoutApproved(std::nullopt, context->payToken());
        return done();
    }
    OnApprove approval;
    approval.orderID = first(*items, "token").value_or(context->payToken());
    approval.payerID = first(*items, "PayerID");
    approval.paymentID = first(*items, "paymentId");
    approval.billingToken = first(*items, "ba_token");
    if (sdk)
        sdk->webCheckoutApproved(approval.payerID, approval.orderID);

    const auto returnUri = first(*items, "return_uri");
    if (!send || !returnUri)
        return done();
    State::shared()->setWebRedirectUriString(*returnUri);
    // The link writes it on its own schedule; nothing here waits for the write.
    send(approval);
    done();
}

} // namespace molvan
