#pragma once

#include "network/NetworkQuery.h"
#include "models/payload/MolvanSessionTokenResponse.h"

namespace molvan {

// GetFireBaseSessionToken: the session token the realtime-database link signs in with. Its variable is
// "sessionUID" (the constructor's sessionID). Answered by a MolvanSessionTokenResponse.
class RTDBSessionTokenQuery final : public NetworkQuery {
public:
    using Success = MolvanSessionTokenResponse;

    RTDBSessionTokenQuery(std::string sessionID, std::string clientID, std::string authToken);

    [[nodiscard]] const std::string& sessionTokenQuery() const { return m_sessionTokenQuery; }

private:
    std::string m_sessionTokenQuery;
};

} // namespace molvan
