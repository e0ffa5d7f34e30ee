#pragma once

// The three small answers of start-up and authentication. Each flattens its GraphQL envelope into one
// record read from fixed key paths; the correlation ID under "extensions" is required.

#include "platform/json/Decoder.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvan::models {
class TextForm;
}

namespace molvan {

// The low-scope access-token upgrade answer. No equality.
//
//   if (auto r = json::Document::decode<LSATResult>(body)) state.upgradedToken = r->upgradeLowScopeAccessToken();
class LSATResult {
public:
    static constexpr std::string_view typeName = "LSATResult";

    [[nodiscard]] bool upgradeLowScopeAccessToken() const { return m_upgradeLowScopeAccessToken; }
    [[nodiscard]] const std::string& correlationID() const { return m_correlationID; }

    [[nodiscard]] static json::Decoded<LSATResult> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    bool m_upgradeLowScopeAccessToken = false;
    std::string m_correlationID;
};

// The client-configuration answer. The mutation has no selection set, so "updateClientConfig" may be
// any scalar: a value that is not text reads as absent and never fails the answer.
class ClientConfigResponse {
public:
    static constexpr std::string_view typeName = "ClientConfigResponse";

    [[nodiscard]] const std::optional<std::string>& updateClientConfig() const { return m_updateClientConfig; }
    [[nodiscard]] const std::string& correlationId() const { return m_correlationId; }

    friend bool operator==(const ClientConfigResponse&, const ClientConfigResponse&) = default;

    [[nodiscard]] static json::Decoded<ClientConfigResponse> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_updateClientConfig;
    std::string m_correlationId;
};

// The eligibility answer. The reason is read only for an ineligible buyer, and reads as the empty
// text when the server sent none.
//
//   if (r && !r->eligibility()) fallBack("user ineligible because - " + r->ineligibilityReason());
class EligibilityResponse {
public:
    static constexpr std::string_view typeName = "EligibilityResponse";

    [[nodiscard]] bool eligibility() const { return m_eligibility; }
    [[nodiscard]] const std::string& ineligibilityReason() const { return m_ineligibilityReason; }
    [[nodiscard]] const std::string& correlationId() const { return m_correlationId; }

    friend bool operator==(const EligibilityResponse&, const EligibilityResponse&) = default;

    [[nodiscard]] static json::Decoded<EligibilityResponse> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    bool m_eligibility = false;
    std::string m_ineligibilityReason;
    std::string m_correlationId;
};

} // namespace molvan
