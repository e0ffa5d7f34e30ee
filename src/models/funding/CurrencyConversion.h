#pragma once

#include "models/funding/Amount.h"
#include "models/funding/ModelEnums.h"

namespace molvan {

// A plan's currency-conversion offer. A decoded offer always holds its three amounts (the empty amount
// where the server sent none), a conversion type (Molvan's when none was sent) and its flag.
//
//   if (const auto& conversion = plan.currencyConversion(); conversion && conversion->type() == CurrencyConversionType::provider) ...
class CurrencyConversion {
public:
    static constexpr std::string_view typeName = "GQLCurrencyConversion";

    [[nodiscard]] const Amount& from() const { return m_from; }
    [[nodiscard]] const Amount& to() const { return m_to; }
    [[nodiscard]] const Amount& converted() const { return m_convertedAmount; }
    [[nodiscard]] CurrencyConversionType type() const { return toPublic(m_type); }
    [[nodiscard]] const std::optional<std::string>& feeRate() const { return m_feeRate; }
    [[nodiscard]] const std::optional<std::string>& spread() const { return m_spread; }
    [[nodiscard]] const std::optional<std::string>& rate() const { return m_rate; }
    [[nodiscard]] bool canChangeConversionType() const { return m_canChangeConversionType; }

    // The type as the API spelled it.
    [[nodiscard]] GQLCurrencyConversionType wireType() const { return m_type; }

    friend bool operator==(const CurrencyConversion&, const CurrencyConversion&) = default;

    [[nodiscard]] static json::Decoded<CurrencyConversion> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    Amount m_from;
    Amount m_to;
    std::optional<std::string> m_feeRate;
    std::optional<std::string> m_spread;
    GQLCurrencyConversionType m_type = GQLCurrencyConversionType::molvan;
    bool m_canChangeConversionType = false;
    Amount m_convertedAmount;
    std::optional<std::string> m_rate;
};

using GQLCurrencyConversion = CurrencyConversion;

} // namespace molvan
