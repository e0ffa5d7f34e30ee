#pragma once

#include "models/payload/GQLGenericURL.h"

namespace molvan {

// The three tracking links of a credit offer, kept as the link objects the server sent.
class GQLTarqMRTrackingDetails {
public:
    static constexpr std::string_view typeName = "GQLTarqMRTrackingDetails";

    [[nodiscard]] const std::optional<GQLGenericURL>& clickURL() const { return m_clickURL; }
    [[nodiscard]] const std::optional<GQLGenericURL>& dismissURL() const { return m_dismissURL; }
    [[nodiscard]] const std::optional<GQLGenericURL>& impressionURL() const { return m_impressionURL; }

    friend bool operator==(const GQLTarqMRTrackingDetails&, const GQLTarqMRTrackingDetails&) = default;

    [[nodiscard]] static json::Decoded<GQLTarqMRTrackingDetails> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<GQLGenericURL> m_clickURL;
    std::optional<GQLGenericURL> m_dismissURL;
    std::optional<GQLGenericURL> m_impressionURL;
};

// A credit offer of the checkout session; its tracking links become URLs at each read.
class ProviderCreditOffer {
public:
    static constexpr std::string_view typeName = "GQLCreditMLCOffer";

    [[nodiscard]] const std::optional<std::string>& referenceID() const { return m_referenceID; }
    [[nodiscard]] std::optional<url::Url> clickURL() const;
    [[nodiscard]] std::optional<url::Url> dismissURL() const;
    [[nodiscard]] std::optional<url::Url> impressionURL() const;

    [[nodiscard]] const std::optional<GQLTarqMRTrackingDetails>& trackingDetails() const { return m_trackingDetails; }

    friend bool operator==(const ProviderCreditOffer&, const ProviderCreditOffer&) = default;

    [[nodiscard]] static json::Decoded<ProviderCreditOffer> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_referenceID;
    std::optional<GQLTarqMRTrackingDetails> m_trackingDetails;
};

using GQLCreditMLCOffer = ProviderCreditOffer;

} // namespace molvan
