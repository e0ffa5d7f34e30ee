#pragma once

#include "models/funding/FundingInstrumentKinds.h"
#include "models/session/ShippingAddress.h"
#include "models/session/ThreeDSKinds.h"

#include "platform/url/Url.h"

namespace molvan {

// The card a 3-D Secure resolution concerns. Nothing in the checkout reads these fields; they decode
// exactly so that a response carrying them decodes (and is sent to the web checkout as "3DS Data").
class ThreeDSPaymentCardData {
public:
    static constexpr std::string_view typeName = "GQL3DSPaymentCardData";

    [[nodiscard]] const std::optional<std::string>& id() const { return m_id; }
    [[nodiscard]] CardIssuer type() const { return m_type; }
    [[nodiscard]] const std::optional<std::string>& number() const { return m_number; }
    [[nodiscard]] const std::string& encryptedNumber() const { return m_encryptedNumber; }
    [[nodiscard]] const std::optional<std::string>& bankIdentificationNumber() const { return m_bankIdentificationNumber; }
    [[nodiscard]] const std::optional<ShippingAddress>& billingAddress() const { return m_billingAddress; }
    [[nodiscard]] const std::optional<std::string>& expireYear() const { return m_expireYear; }
    [[nodiscard]] const std::optional<std::string>& expireMonth() const { return m_expireMonth; }
    [[nodiscard]] const std::optional<std::string>& currencyCode() const { return m_currencyCode; }
    // Read through the API's upper-case sub-type texts; a text outside them reads as absent.
    [[nodiscard]] const std::optional<FundingInstrumentSubType>& cardProductClass() const { return m_cardProductClass; }
    [[nodiscard]] bool partialFpan() const { return m_partialFpan; }

    friend bool operator==(const ThreeDSPaymentCardData&, const ThreeDSPaymentCardData&) = default;

    [[nodiscard]] static json::Decoded<ThreeDSPaymentCardData> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_id;
    CardIssuer m_type = CardIssuer::visa;
    std::optional<std::string> m_number;
    std::string m_encryptedNumber;
    std::optional<std::string> m_bankIdentificationNumber;
    std::optional<ShippingAddress> m_billingAddress;
    std::optional<std::string> m_expireYear;
    std::optional<std::string> m_expireMonth;
    std::optional<std::string> m_currencyCode;
    std::optional<FundingInstrumentSubType> m_cardProductClass;
    bool m_partialFpan = false;
};

using GQL3DSPaymentCardData = ThreeDSPaymentCardData;

class ThreeDSJwtSpecification {
public:
    static constexpr std::string_view typeName = "GQL3DSJwtSpecification";

    [[nodiscard]] const std::string& jwtIssuer() const { return m_jwtIssuer; }
    [[nodiscard]] const std::string& jwtOrgUnitId() const { return m_jwtOrgUnitId; }
    [[nodiscard]] const std::optional<std::string>& type() const { return m_type; }
    [[nodiscard]] const std::string& jwtDuration() const { return m_jwtDuration; }

    friend bool operator==(const ThreeDSJwtSpecification&, const ThreeDSJwtSpecification&) = default;

    [[nodiscard]] static json::Decoded<ThreeDSJwtSpecification> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::string m_jwtIssuer;
    std::string m_jwtOrgUnitId;
    std::optional<std::string> m_type;
    std::string m_jwtDuration;
};

using GQL3DSJwtSpecification = ThreeDSJwtSpecification;

class ThreeDSContingencyContextData {
public:
    static constexpr std::string_view typeName = "GQL3DSContingencyContextData";

    [[nodiscard]] const std::optional<ThreeDSContingencySourceType>& source() const { return m_source; }
    [[nodiscard]] const std::optional<ThreeDSContingencyReasonType>& reason() const { return m_reason; }
    [[nodiscard]] const std::string& referenceId() const { return m_referenceId; }
    // Parsed once while decoding; absent when the link, its "href" or a URI reference in it is missing.
    [[nodiscard]] const std::optional<url::Url>& deviceDataCollectionUrl() const { return m_deviceDataCollectionUrl; }
    [[nodiscard]] const std::optional<ThreeDSJwtSpecification>& jwtSpecification() const { return m_jwtSpecification; }

    friend bool operator==(const ThreeDSContingencyContextData&, const ThreeDSContingencyContextData&) = default;

    [[nodiscard]] static json::Decoded<ThreeDSContingencyContextData> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<ThreeDSContingencySourceType> m_source;
    std::optional<ThreeDSContingencyReasonType> m_reason;
    std::string m_referenceId;
    std::optional<url::Url> m_deviceDataCollectionUrl;
    std::optional<ThreeDSJwtSpecification> m_jwtSpecification;
};

using GQL3DSContingencyContextData = ThreeDSContingencyContextData;

} // namespace molvan
