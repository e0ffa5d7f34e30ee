#pragma once

#include "models/funding/ModelEnums.h"
#include "models/session/ThreeDSPaymentCardData.h"

#include <map>

namespace molvan {

// The server's notice that the payment needs a 3-D Secure step. It counts by its presence (the
// checkout goes to the web); its request recipe is held inert: nothing here builds or opens a request
// from the redirect URL, method or parameters.
class ThreeDomainSecureContingency {
public:
    static constexpr std::string_view typeName = "GQL3DSContingency";

    [[nodiscard]] const std::optional<APICallStatus>& status() const { return m_status; }
    [[nodiscard]] const std::string& encryptedId() const { return m_encryptedId; }
    [[nodiscard]] const std::optional<url::Url>& redirectUrl() const { return m_redirectUrl; }
    [[nodiscard]] const std::optional<HTTPMethod>& method() const { return m_method; }
    [[nodiscard]] const std::optional<std::string>& parameter() const { return m_parameter; }
    [[nodiscard]] const std::optional<ThreeDSPaymentExperience>& experience() const { return m_experience; }
    // Empty when the server sent none (the checkout-session query does not ask for them).
    [[nodiscard]] const std::map<std::string, std::string>& requestParams() const { return m_requestParams; }

    friend bool operator==(const ThreeDomainSecureContingency&, const ThreeDomainSecureContingency&) = default;

    [[nodiscard]] static json::Decoded<ThreeDomainSecureContingency> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<APICallStatus> m_status;
    std::string m_encryptedId;
    std::optional<url::Url> m_redirectUrl;
    std::optional<HTTPMethod> m_method;
    std::optional<std::string> m_parameter;
    std::optional<ThreeDSPaymentExperience> m_experience;
    std::map<std::string, std::string> m_requestParams;
};

using GQL3DSContingency = ThreeDomainSecureContingency;

class ThreeDSResolution {
public:
    static constexpr std::string_view typeName = "GQL3DSResolution";

    [[nodiscard]] const std::optional<std::string>& type() const { return m_type; }
    [[nodiscard]] const std::string& resolutionName() const { return m_resolutionName; }
    [[nodiscard]] const std::optional<ThreeDSPaymentCardData>& paymentCard() const { return m_paymentCard; }
    [[nodiscard]] const std::optional<ThreeDSContingencyContextData>& contingencyContext() const { return m_contingencyContext; }

    friend bool operator==(const ThreeDSResolution&, const ThreeDSResolution&) = default;

    [[nodiscard]] static json::Decoded<ThreeDSResolution> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_type;
    std::string m_resolutionName;
    std::optional<ThreeDSPaymentCardData> m_paymentCard;
    std::optional<ThreeDSContingencyContextData> m_contingencyContext;
};

using GQL3DSResolution = ThreeDSResolution;

// 3-D Secure contingency data: its name, cause and resolution.
class ThreeDomainSecureResolutionContingency {
public:
    static constexpr std::string_view typeName = "GQL3DSContingencyData";

    [[nodiscard]] const std::optional<std::string>& name() const { return m_name; }
    [[nodiscard]] const std::string& causeName() const { return m_causeName; }
    [[nodiscard]] const std::optional<ThreeDSResolution>& resolution() const { return m_resolution; }

    friend bool operator==(const ThreeDomainSecureResolutionContingency&, const ThreeDomainSecureResolutionContingency&) = default;

    [[nodiscard]] static json::Decoded<ThreeDomainSecureResolutionContingency> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_name;
    std::string m_causeName;
    std::optional<ThreeDSResolution> m_resolution;
};

using GQL3DSContingencyData = ThreeDomainSecureResolutionContingency;

} // namespace molvan
