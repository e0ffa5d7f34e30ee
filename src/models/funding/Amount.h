#pragma once

#include "platform/json/Decoder.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvan::models {
class TextForm;
}

namespace molvan {

// A money amount as the API formats it: five texts, each may be absent. No amount carries a number;
// readers show the texts as they come. Every reader-facing amount member of the models yields an
// Amount (Amount::empty() in place of a missing one), so readers test isEmpty() instead of absence.
//
//   const Amount total = session.cart()->total();
//   label->setText(QString::fromStdString(total.currencyFormat().value_or("")));
class Amount {
public:
    static constexpr std::string_view typeName = "GQLAmount";

    // The one shared amount whose five texts are all absent.
    [[nodiscard]] static const Amount& empty();

    [[nodiscard]] const std::optional<std::string>& currencyCode() const { return m_currencyCode; }
    [[nodiscard]] const std::optional<std::string>& currencyFormat() const { return m_currencyFormat; }
    [[nodiscard]] const std::optional<std::string>& currencyFormatSymbolISOCurrency() const { return m_currencyFormatSymbolISOCurrency; }
    [[nodiscard]] const std::optional<std::string>& currencySymbol() const { return m_currencySymbol; }
    [[nodiscard]] const std::optional<std::string>& currencyValue() const { return m_currencyValue; }
    // True exactly when all five texts are absent (an empty text is a present text).
    [[nodiscard]] bool isEmpty() const;

    friend bool operator==(const Amount&, const Amount&) = default;

    [[nodiscard]] static json::Decoded<Amount> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_currencyCode;
    std::optional<std::string> m_currencyFormat;
    std::optional<std::string> m_currencyFormatSymbolISOCurrency;
    std::optional<std::string> m_currencySymbol;
    std::optional<std::string> m_currencyValue;
};

using GQLAmount = Amount;

// A cart's breakdown of amounts; an absent member stays absent here (Cart supplies the empty amount).
class GQLAmounts {
public:
    static constexpr std::string_view typeName = "GQLAmounts";

    [[nodiscard]] const std::optional<Amount>& handlingFee() const { return m_handlingFee; }
    [[nodiscard]] const std::optional<Amount>& insurance() const { return m_insurance; }
    [[nodiscard]] const std::optional<Amount>& shippingAndHandling() const { return m_shippingAndHandling; }
    [[nodiscard]] const std::optional<Amount>& subtotal() const { return m_subtotal; }
    [[nodiscard]] const std::optional<Amount>& tax() const { return m_tax; }
    [[nodiscard]] const std::optional<Amount>& total() const { return m_total; }

    friend bool operator==(const GQLAmounts&, const GQLAmounts&) = default;

    [[nodiscard]] static json::Decoded<GQLAmounts> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<Amount> m_handlingFee;
    std::optional<Amount> m_insurance;
    std::optional<Amount> m_shippingAndHandling;
    std::optional<Amount> m_subtotal;
    std::optional<Amount> m_tax;
    std::optional<Amount> m_total;
};

// The stored amount, or a copy of the empty amount.
[[nodiscard]] inline Amount amountOrEmpty(const std::optional<Amount>& amount)
{
    return amount ? *amount : Amount::empty();
}

} // namespace molvan
