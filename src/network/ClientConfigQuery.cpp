#include "network/ClientConfigQuery.h"

namespace molvan {

ClientConfigQuery::ClientConfigQuery(std::string clientID, std::string payToken)
    : NetworkQuery(std::move(clientID), std::string())
{
    setVariables({{"token", std::move(payToken)}});
    setQuery(document());
}

const std::string& ClientConfigQuery::document()
{
    static const std::string text = "mutation UpdateClientConfig(\n  $token: String!\n) {\n  updateClientConfig(\n    "
                                    "token: $token\n    userExperienceFlow: NATIVE\n  )\n}";
    return text;
}

} // namespace molvan
