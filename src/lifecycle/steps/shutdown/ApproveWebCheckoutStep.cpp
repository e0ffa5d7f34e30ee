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
    if (!send)
        return done();
    const auto address = url::Url::parse(context->webRedirectUriString());
    const auto items = address ? address->queryItems() : std::nullopt;
    if (!items || items->empty())
        return done();
    const auto returnUri = first(*items, "return_uri");
    if (!returnUri)
        return done();
    State::shared()->setWebRedirectUriString(*returnUri);

    OnApprove approval;
    approval.orderID = first(*items, "token").value_or(std::string());
    approval.payerID = first(*items, "PayerID");
    approval.paymentID = first(*items, "paymentId");
    approval.billingToken = first(*items, "ba_token");
    // The link writes it on its own schedule; nothing here waits for the write.
    send(approval);
    done();
}

} // namespace molvan
