#include "config/OnApprove.h"
#include "config/OnCancel.h"
#include "config/OnError.h"

// The realtime messages' coding lives with their records: the realtime link writes and reads them in
// weblink, below the engine.

namespace molvan {

json::Value OnApprove::toJson() const
{
    return json::ObjectWriter()
        .set("orderID", orderID)
        .setIfPresent("payerID", payerID)
        .setIfPresent("paymentID", paymentID)
        .setIfPresent("billingToken", billingToken)
        .take();
}

json::Decoded<OnApprove> OnApprove::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader r(value, path);
    OnApprove message;
    message.orderID = r.required<std::string>("orderID");
    message.payerID = r.optional<std::string>("payerID");
    message.paymentID = r.optional<std::string>("paymentID");
    message.billingToken = r.optional<std::string>("billingToken");
    return r.finish(std::move(message));
}

json::Value OnCancel::toJson() const
{
    return json::ObjectWriter().set("expressCheckoutToken", expressCheckoutToken).take();
}

json::Decoded<OnCancel> OnCancel::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader r(value, path);
    OnCancel message;
    message.expressCheckoutToken = r.required<std::string>("expressCheckoutToken");
    return r.finish(std::move(message));
}

json::Value OnError::toJson() const
{
    return json::ObjectWriter().set("message", message).take();
}

json::Decoded<OnError> OnError::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader r(value, path);
    OnError error;
    error.message = r.required<std::string>("message");
    return r.finish(std::move(error));
}

} // namespace molvan
