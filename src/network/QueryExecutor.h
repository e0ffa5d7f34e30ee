#pragma once

#include "network/GraphQLServer.h"
#include "network/NetworkQuery.h"
#include "network/RequestError.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/json/Document.h"
#include "platform/log/Log.h"

#include <concepts>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace molvan {

// Sends GraphQL operations and maps their answers: a decoded success record or a RequestError.
//
// The request: POST to the server's endpoint, the operation's seven headers, its JSON body, a 60-second
// time-out; a request carrying the access token follows only same-origin redirects. A debug-gated trace
// of it is logged with the token headers and token variables redacted.
//
// The answer, checked in this order: the exact-case "Molvan-Debug-Id" header (when there and not empty)
// goes into the operation's debugId, whatever follows; a failed transfer gives `other`; a status outside
// 200-299 gives `statusCode` (-1 without an HTTP answer); a 2xx without a body gives `noData`; the body,
// an empty one included, is decoded (size- and depth-limited) or gives `decodingFailure`. Every failure
// is reported to error tracking with the call site. Each call completes exactly once, on the main thread,
// never inside the call.
//
//   auto query = std::make_shared<UserCheckoutQuery>(clientID, accessToken, payToken);
//   QueryExecutor::execute<UserCheckoutResult>(query, GraphQLServer::forEnvironment(env),
//       [query](std::expected<UserCheckoutResult, RequestError> result) { ... query->debugId() ... });
class QueryExecutor {
public:
    template<typename Success>
    using Completion = std::function<void(std::expected<Success, RequestError>)>;
    // The undecoded form: the 2xx body.
    using BodyCompletion = Completion<std::string>;

    template<json::Decodable Success>
    static void execute(std::shared_ptr<NetworkQuery> query, const GraphQLServer& server, Completion<Success> completion,
        CodeLocation where = {})
    {
        send(std::move(query), server,
            [completion = std::move(completion), where](std::expected<std::string, RequestError> body) {
                if (!body)
                    return completion(std::unexpected(std::move(body.error())));
                auto decoded = json::Document::decode<Success>(*body);
                if (!decoded)
                    return completion(std::unexpected(decodingFailed(decoded.error(), where)));
                completion(std::move(*decoded));
            },
            where);
    }

    // The same, with the operation's own success record.
    //   QueryExecutor::execute(std::make_shared<EligibilityQuery>(...), server,
    //       [](std::expected<EligibilityResponse, RequestError> r) { ... });
    template<typename Q>
        requires std::derived_from<Q, NetworkQuery> && json::Decodable<typename Q::Success>
    static void execute(std::shared_ptr<Q> query, const GraphQLServer& server, Completion<typename Q::Success> completion,
        CodeLocation where = {})
    {
        execute<typename Q::Success>(std::static_pointer_cast<NetworkQuery>(std::move(query)), server,
            std::move(completion), std::move(where));
    }

    // Sends the operation and hands over the 2xx body undecoded.
    static void send(std::shared_ptr<NetworkQuery> query, const GraphQLServer& server, BodyCompletion completion,
        CodeLocation where = {});

    // Sends a prepared request unchanged (the analytics upload) with the same answer handling; the debug
    // ID goes into `query` when one is given.
    static void send(http::HttpRequest request, std::shared_ptr<NetworkQuery> query, BodyCompletion completion,
        CodeLocation where = {});

    // The request an operation is sent as.
    [[nodiscard]] static http::HttpRequest buildRequest(const NetworkQuery& query, const QUrl& endpoint);

    // The debug-gated trace message of a request, with the access token and client context headers and
    // the token variables of the body redacted.
    [[nodiscard]] static std::string requestTrace(const http::HttpRequest& request);

    // The answer handling on its own, for transports that deliver outcomes by other means (and tests).
    [[nodiscard]] static std::expected<std::string, RequestError> handleResponse(const http::HttpOutcome& outcome,
        NetworkQuery* query, const CodeLocation& where);

private:
    [[nodiscard]] static RequestError decodingFailed(ErrorPtr decoderError, const CodeLocation& where);
};

} // namespace molvan
