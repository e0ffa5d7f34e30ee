#include "models/payload/UserCheckoutResult.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

json::Decoded<UserCheckoutPayload> UserCheckoutPayload::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    UserCheckoutPayload out;
    out.m_user = in.optional<User>("user");
    out.m_checkoutSession = in.required<CheckoutSession>("checkoutSession");
    return in.finish(std::move(out));
}

void UserCheckoutPayload::describe(models::TextForm& form) const
{
    form.field("user", m_user);
    form.field("checkoutSession", m_checkoutSession);
}

bool UserCheckoutResult::isBillingAgreement() const
{
    const auto& flags = m_data.session().flags();
    return flags && flags->isBillingAgreement();
}

bool UserCheckoutResult::hasNoAvailableFI() const
{
    return m_data.session().fundingOptions().empty();
}

bool UserCheckoutResult::hasNoAvailableShipping() const
{
    const auto& session = m_data.session();
    if (session.flags() && session.flags()->hideShipping())
        return false;
    return session.shippingAddresses().empty();
}

std::vector<std::string> UserCheckoutResult::unsupportedContingencies() const
{
    const auto& contingencies = m_data.session().paymentContingencies();
    return contingencies ? contingencies->presentLabels() : std::vector<std::string>{};
}

std::vector<std::string> UserCheckoutResult::issues() const
{
    std::vector<std::string> out;
    if (isBillingAgreement())
        out.emplace_back("Billing agreement");
    if (hasNoAvailableFI())
        out.emplace_back("Financial Instruments");
    if (hasNoAvailableShipping())
        out.emplace_back("Shipping Addresses");
    if (const auto labels = unsupportedContingencies(); !labels.empty()) {
        std::string text = "Contingencies: ";
        for (std::size_t i = 0; i < labels.size(); ++i)
            text += (i ? ", " : "") + labels[i];
        out.push_back(std::move(text));
    }
    return out;
}

std::string UserCheckoutResult::fallbackReason(const std::vector<std::string>& issues)
{
    return "native does not handle " + (issues.empty() ? std::string() : issues.front());
}

std::string UserCheckoutResult::fallbackMessage(const std::vector<std::string>& issues)
{
    std::string text = "Issues: ";
    for (std::size_t i = 0; i < issues.size(); ++i)
        text += (i ? "; " : "") + issues[i];
    return text;
}

json::Decoded<UserCheckoutResult> UserCheckoutResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    UserCheckoutResult out;
    out.m_data = in.required<UserCheckoutPayload>("data");
    out.m_extensions = in.required<GQLExtensions>("extensions");
    return in.finish(std::move(out));
}

void UserCheckoutResult::describe(models::TextForm& form) const
{
    form.field("data", m_data);
    form.field("extensions", m_extensions);
}

} // namespace molvan
