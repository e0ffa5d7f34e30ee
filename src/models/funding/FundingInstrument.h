#pragma once

#include "models/funding/Amount.h"
#include "models/funding/FundingInstrumentKinds.h"
#include "models/payload/GQLGenericURL.h"

namespace molvan {

// One means of payment the buyer holds: a card, a bank account, a Molvan balance or credit.
// The API's kind and sub-kind texts are read leniently: a text outside the wire tables reads as
// absent, so a new kind on the server never breaks a checkout.
//
//   if (instrument.type() == FundingInstrumentType::creditCard && instrument.isPreferred()) ...
class FundingInstrument {
public:
    static constexpr std::string_view typeName = "GQLFundingInstrument";

    [[nodiscard]] const std::optional<std::string>& id() const { return m_id; }
    [[nodiscard]] const std::optional<std::string>& name() const { return m_name; }
    [[nodiscard]] const std::optional<std::string>& label() const { return m_label; }
    [[nodiscard]] const std::optional<std::string>& formattedType() const { return m_formattedType; }
    [[nodiscard]] const std::optional<std::string>& lastDigits() const { return m_lastDigits; }
    [[nodiscard]] std::optional<FundingInstrumentType> type() const;
    [[nodiscard]] std::optional<FundingInstrumentSubType> subType() const;
    // Made from the image's link at every read; absent when any part is missing or no URI reference.
    [[nodiscard]] std::optional<url::Url> imageURL() const;
    [[nodiscard]] bool isPreferred() const { return m_isPreferred; }

    // The stored wire forms.
    [[nodiscard]] const std::optional<GQLFundingInstrumentType>& instrumentType() const { return m_instrumentType; }
    [[nodiscard]] const std::optional<GQLFundingInstrumentSubType>& instrumentSubType() const { return m_instrumentSubType; }
    [[nodiscard]] const std::optional<GQLImage>& image() const { return m_image; }

    friend bool operator==(const FundingInstrument&, const FundingInstrument&) = default;

    [[nodiscard]] static json::Decoded<FundingInstrument> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_id;
    std::optional<std::string> m_name;
    std::optional<std::string> m_label;
    std::optional<GQLFundingInstrumentType> m_instrumentType;
    std::optional<std::string> m_formattedType;
    std::optional<GQLFundingInstrumentSubType> m_instrumentSubType;
    std::optional<std::string> m_lastDigits;
    std::optional<GQLImage> m_image;
    bool m_isPreferred = false;
};

using GQLFundingInstrument = FundingInstrument;

// One instrument's share of a plan: which instrument, by which method, how much.
class FundingSource {
public:
    static constexpr std::string_view typeName = "GQLFundingSource";

    [[nodiscard]] const std::optional<FundingInstrument>& fundingInstrument() const { return m_fundingInstrument; }
    [[nodiscard]] FundingInstrumentMethodType fundingMethodType() const { return toPublic(m_fundingMethodType); }
    // The stored amount, or the empty amount.
    [[nodiscard]] Amount amount() const { return amountOrEmpty(m_amount); }

    [[nodiscard]] GQLFundingInstrumentMethodType wireMethodType() const { return m_fundingMethodType; }
    [[nodiscard]] const std::optional<Amount>& storedAmount() const { return m_amount; }

    // An absent amount is not equal to a present empty one, although both read as empty.
    friend bool operator==(const FundingSource&, const FundingSource&) = default;

    [[nodiscard]] static json::Decoded<FundingSource> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<FundingInstrument> m_fundingInstrument;
    GQLFundingInstrumentMethodType m_fundingMethodType = GQLFundingInstrumentMethodType::instant;
    std::optional<Amount> m_amount;
};

using GQLFundingSource = FundingSource;

} // namespace molvan
