#include "network/LsatUpgradeQuery.h"

namespace molvan {

LsatUpgradeQuery::LsatUpgradeQuery(std::string clientID, std::string authToken, std::string payToken, std::string merchantLsat)
    : NetworkQuery(std::move(clientID), authToken)
{
    setVariables({{"token", std::move(payToken)}, {"buyerAccessToken", std::move(authToken)},
        {"merchantLSAT", std::move(merchantLsat)}});
    setQuery(document());
}

const std::string& LsatUpgradeQuery::document()
{
    static const std::string text
        = "mutation UPGRADE_LOW_SCOPED_ACCESS_TOKEN(\n  $token: String!\n  $buyerAccessToken: String!\n  $merchantLSAT: "
          "String!\n) {\n  upgradeLowScopeAccessToken (\n    token: $token\n    buyerAccessToken: $buyerAccessToken\n    "
          "merchantLSAT: $merchantLSAT\n  )\n}";
    return text;
}

} // namespace molvan
