#include "lifecycle/steps/shutdown/ApproveWebCheckoutStep.h"

#include "analytics/Log.h"
#include "entry/EngineServices.h"

#include <QByteArray>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvan {

namespace {

// One query item. An item written without "=" has no value; "name=" has an empty one. The two differ here.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};

std::string decode(std::string_view encoded)
{
    return QByteArray::fromPercentEncoding(QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size()))).toStdString();
}

// The query items of an address, in order; absent when the address does not parse or has no query.
std::optional<std::vector<QueryItem>> queryItems(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (address.empty() || !url.isValid() || !url.hasQuery())
        return std::nullopt;
    const std::string query = url.query(QUrl::FullyEncoded).toStdString();
    std::vector<QueryItem> items;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string_view part(query.data() + start, end - start);
        const auto equals = part.find('=');
        if (equals == std::string_view::npos)
            items.push_back({decode(part), std::nullopt});
        else
            items.push_back({decode(part.substr(0, equals)), decode(part.substr(equals + 1))});
        start = end + 1;
    }
    if (items.empty())
        return std::nullopt;
    return items;
}

// The value of the first item with exactly this name.
std::optional<std::string> first(const std::vector<QueryItem>& items, std::string_view name)
{
    for (const auto& item : items) {
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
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
    const auto items = queryItems(context->webRedirectUriString());
    if (!items)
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
