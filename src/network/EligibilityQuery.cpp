#include "network/EligibilityQuery.h"

namespace molvan {

namespace {
const char* const kDocument
    = "query callmobilesdkeligibility(\n  $token: String,\n  $buyerAccessToken: String,\n  $nativeAppVersion: String,\n"
      "  $fundingSource: String,\n  $currency: String,\n  $buttonSessionID: String,\n  $os: String\n) {\n"
      "  mobileSDKEligibility(\n    token: $token,\n    buyerAccessToken: $buyerAccessToken,\n"
      "    nativeAppVersion: $nativeAppVersion,\n    fundingSource: $fundingSource,\n    currency: $currency,\n"
      "    buttonSessionID: $buttonSessionID,\n    os: $os\n  ) {\n    molvan {\n      eligibility,\n"
      "      ineligibilityReason\n    }\n  }\n}";
} // namespace

EligibilityQuery::EligibilityQuery(std::string clientID, std::string authToken, std::string payToken,
    std::string buyerAccessToken, std::string nativeAppVersion, std::string fundingSource, std::string currency,
    std::string buttonSessionID, std::string os)
    : NetworkQuery(std::move(clientID), std::move(authToken))
    , m_eligibilityQuery(kDocument)
{
    setVariables({{"token", std::move(payToken)}, {"buyerAccessToken", std::move(buyerAccessToken)},
        {"nativeAppVersion", std::move(nativeAppVersion)}, {"fundingSource", std::move(fundingSource)},
        {"currency", std::move(currency)}, {"buttonSessionID", std::move(buttonSessionID)}, {"os", std::move(os)}});
    setQuery(m_eligibilityQuery);
}

} // namespace molvan
