#pragma once

#include "network/NetworkQuery.h"
#include "models/payload/StartupResponses.h"

namespace molvan {

// callmobilesdkeligibility: may this buyer and order use the in-app checkout? Seven nullable text
// variables, always sent (an unknown value as an empty text, never null). The header's access token and
// the "buyerAccessToken" variable are separate arguments. Answered by an EligibilityResponse.
class EligibilityQuery final : public NetworkQuery {
public:
    using Success = EligibilityResponse;

    EligibilityQuery(std::string clientID, std::string authToken, std::string payToken, std::string buyerAccessToken,
        std::string nativeAppVersion, std::string fundingSource, std::string currency, std::string buttonSessionID,
        std::string os);

    [[nodiscard]] const std::string& eligibilityQuery() const { return m_eligibilityQuery; }

private:
    std::string m_eligibilityQuery;
};

} // namespace molvan
