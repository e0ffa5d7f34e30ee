#include "network/RTDBSessionTokenQuery.h"

namespace molvan {

RTDBSessionTokenQuery::RTDBSessionTokenQuery(std::string sessionID, std::string clientID, std::string authToken)
    : NetworkQuery(std::move(clientID), std::move(authToken))
    , m_sessionTokenQuery("query GetFireBaseSessionToken($sessionUID: String!) {\n      firebase\n      {\n          "
                          "auth(sessionUID: $sessionUID) {\n              sessionToken\n          }\n      }\n    }")
{
    setVariables({{"sessionUID", std::move(sessionID)}});
    setQuery(m_sessionTokenQuery);
}

} // namespace molvan
