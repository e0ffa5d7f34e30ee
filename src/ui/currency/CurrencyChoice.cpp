#include "ui/currency/CurrencyChoice.h"

#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "models/payload/UserCheckoutResult.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/FIModel.h"

#include <algorithm>

namespace molvan::currency {

const CurrencyConversion* firstPlanConversion(const FIModelBase* card)
{
    if (!card || !card->data() || card->data()->allPlans().empty())
        return nullptr;
    const auto& conversion = card->data()->allPlans().front().currencyConversion();
    return conversion ? &*conversion : nullptr;
}

void ConversionTexts::take(const CurrencyConversion& conversion)
{
    userCurrency = text(conversion.from().currencyCode());
    cartCurrency = text(conversion.to().currencyCode());
    userAmount = text(conversion.converted().currencyFormat());
    spreadString = spreadText(conversion);
}

void ConversionTexts::take(const CheckoutSession& session)
{
    const Plan* plan = session.selectedPlan();
    if (plan && plan->currencyConversion())
        take(*plan->currencyConversion());
    else
        userCurrency = cartCurrency = userAmount = spreadString = QString();
    cartAmount = session.cart() ? text(session.cart()->total().currencyFormat()) : QString();
}

bool isOrderOrAuthorize(const FIModelBase* card)
{
    const auto* model = dynamic_cast<const FIModel*>(card);
    if (!model)
        return false;
    return model->intent() == CartIntent::order || model->intent() == CartIntent::authorize;
}

bool isOrderOrAuthorize(const CheckoutSession& session)
{
    if (!session.cart())
        return false;
    const auto intent = rawValues(CartIntent{}).fromRaw(session.cart()->intent());
    return intent == CartIntent::order || intent == CartIntent::authorize;
}

std::optional<bool> recordedChoice()
{
    const auto& selections = State::shared()->mutationState();
    if (!selections || !selections->currencyConversion())
        return std::nullopt;
    return *selections->currencyConversion() == CurrencyConversionType::provider;
}

void recordChoice(std::optional<bool> useMolvan)
{
    const auto& selections = State::shared()->mutationState();
    if (!selections)
        return;
    selections->setCurrencyConversion(useMolvan ? std::optional(conversionType(*useMolvan)) : std::nullopt);
}

QString unavailableText()
{
    return QStringLiteral("---");
}

QString orUnavailable(const QString& text)
{
    return text.trimmed().isEmpty() ? unavailableText() : text;
}

QString spreadText(const CurrencyConversion& conversion)
{
    if (conversion.from().isEmpty() || conversion.to().isEmpty() || !conversion.spread())
        return unavailableText();
    const QString spread = QString::fromStdString(*conversion.spread());
    const bool hasDigit = std::any_of(spread.begin(), spread.end(), [](QChar c) { return c.isDigit(); });
    if (spread.contains(QStringLiteral("undefined")) || !hasDigit)
        return unavailableText();
    return spread;
}

QString text(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value) : QString();
}

QString formatted(const QString& format, const QString& argument)
{
    for (const QString& placeholder : {QStringLiteral("%@"), QStringLiteral("%1$@")}) {
        if (const auto at = format.indexOf(placeholder); at >= 0)
            return format.left(at) + argument + format.mid(at + placeholder.size());
    }
    return format;
}

QString buyerCurrencyTitle(const QString& code)
{
    return codeOrFallback(code, L10n(QStringLiteral("CONVERSION_YOUR_CURRENCY")));
}

QString cartCurrencyTitle(const QString& code)
{
    return codeOrFallback(code, L10n(QStringLiteral("CONVERSION_STORE_CURRENCY")));
}

QString codeOrFallback(const QString& code, const QString& fallback)
{
    return code.trimmed().isEmpty() ? fallback : code;
}

} // namespace molvan::currency
