#pragma once

#include "network/HTTPHeaderMap.h"
#include "network/NetworkQuery.h"

#include <string>
#include <utility>
#include <vector>

namespace molvan {

// The seven headers every GraphQL request of the checkout carries, by name and in the order they are
// sent: Accept and Content-Type (JSON), x-molvan-internal-euat (the buyer's access token, also when
// empty), molvan-client-context, x-app-name, x-app-version and Origin. The two request paths (the
// operations QueryExecutor sends, and the approve request sent through fetchGraphql) take them from
// here; only the values they fill in differ (which client context, which origin).
//
//   request.headers = GraphQLHeaders::forFetch({.authToken = token, .clientContext = payToken,
//                                              .origin = environment::baseURL(env)});
class GraphQLHeaders {
public:
    struct Values {
        std::string authToken;
        std::string clientContext;
        std::string origin;
    };

    // Name and value of each header, in the order sent.
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> build(const Values& values);
    // The same headers as an operation's header map (NetworkQuery::headers()).
    [[nodiscard]] static GQLHeaderMap forQuery(const Values& values);
    // The same headers as the plain request path's header map (fetch, fetchGraphql).
    [[nodiscard]] static HTTPHeaders forFetch(const Values& values);
};

} // namespace molvan
