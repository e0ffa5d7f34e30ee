#pragma once

#include "models/funding/CurrencyConversion.h"

#include <QString>

#include <optional>
#include <string>

namespace molvan {

class CheckoutSession;
class FIModelBase;

// What every currency view reads the same way, so the row, the option page, the seventy-two-hour page
// and the rate notice never disagree about a card, and what they show is what the approval carries.
namespace currency {

// The conversion offered by the card's funding option's first plan; null when the card has no option,
// the option no plans, or the first plan no conversion (the add-card entry, for one).
[[nodiscard]] const CurrencyConversion* firstPlanConversion(const FIModelBase* card);

// The texts of a conversion as the currency pages show them: the two codes, the converted amount and the
// spread come from the conversion, the cart's amount from the session. The option page's model and the
// seventy-two-hour page keep one of these each, so the two never read a conversion differently.
struct ConversionTexts {
    QString userCurrency;
    QString cartCurrency;
    QString userAmount;
    QString spreadString;
    QString cartAmount;

    // The four texts of `conversion`; the cart's amount stays as it was.
    void take(const CurrencyConversion& conversion);
    // The session's selected plan's conversion (all four texts empty without one) and the cart's total.
    void take(const CheckoutSession& session);
};

// The card is a carousel card whose cart intent is an order or an authorisation.
[[nodiscard]] bool isOrderOrAuthorize(const FIModelBase* card);
// The session's cart is an order or an authorisation.
[[nodiscard]] bool isOrderOrAuthorize(const CheckoutSession& session);

// The choice a conversion stands for: true = the payment service converts ("MOLVAN").
[[nodiscard]] inline bool usesMolvan(const CurrencyConversion& conversion)
{
    return conversion.type() == CurrencyConversionType::provider;
}
[[nodiscard]] inline CurrencyConversionType conversionType(bool useMolvan)
{
    return useMolvan ? CurrencyConversionType::provider : CurrencyConversionType::vendor;
}

// The choice the checkout will send, as the session's selections hold it; absent when none is held.
[[nodiscard]] std::optional<bool> recordedChoice();
// Records the choice (or, absent, no conversion) in the session's selections.
void recordChoice(std::optional<bool> useMolvan);

// The text shown where a value cannot be shown: a spread or an amount that is missing or unusable.
[[nodiscard]] QString unavailableText();

// A display text, or unavailableText() when it is empty.
[[nodiscard]] QString orUnavailable(const QString& text);

// The spread as shown: "---" when either amount of the conversion is empty, the spread is absent, it
// contains "undefined", or it holds no digit at all (an empty text, "---", "NaN"); otherwise the text
// exactly as received.
[[nodiscard]] QString spreadText(const CurrencyConversion& conversion);

// An optional text from the models as a display text ("" when absent).
[[nodiscard]] QString text(const std::optional<std::string>& value);

// `format` with its first "%@" (else "%1$@") replaced by `argument`, in one pass: the argument is never
// searched for placeholders, so text from outside cannot act as a format.
[[nodiscard]] QString formatted(const QString& format, const QString& argument);

// The segment titles of the two currencies: the code, or a word for it when the code is empty.
[[nodiscard]] QString buyerCurrencyTitle(const QString& code);
[[nodiscard]] QString cartCurrencyTitle(const QString& code);

// A currency code as a segment or button title: the code, or `fallback` when it is empty.
[[nodiscard]] QString codeOrFallback(const QString& code, const QString& fallback);

} // namespace currency
} // namespace molvan
