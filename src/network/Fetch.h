#pragma once

#include "models/funding/ModelEnums.h"
#include "molvan/Error.h"
#include "network/HTTPHeaderMap.h"
#include "network/QueryVariables.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/http/HttpResponse.h"
#include "platform/json/Decoder.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace molvan {

// The plain request path beside the GraphQL operations: one HTTP request from a URL text, a method, query
// parameters, headers and a body. The work starts on `fetchQueue`; the completion runs once, queued on
// `completionQueue` (absent: the fetch queue). Each call returns at once.
//
// A URL text that does not parse strictly gives FetchError::UnableToUseProvidedURL on the fetch queue,
// before anything is sent. Parameters replace the URL's query, each name and value percent-encoded
// (a "+" as %2B). Requests carrying the access token, the client context or credentials follow only
// same-origin redirects; answers are capped at 8 MiB; the time-out is 60 seconds.
//
//   fetch("https://images.example/card.png", "GET", std::nullopt, std::nullopt, std::nullopt,
//         dispatch::Queue::global(dispatch::Qos::userInitiated), &dispatch::Queue::main(),
//         [](std::optional<std::string> bytes, std::optional<http::HttpResponse> response, ErrorPtr error) { ... });
using FetchParameters = std::map<std::string, std::string>;
using FetchCompletion = std::function<void(std::optional<std::string> bytes, std::optional<http::HttpResponse>, ErrorPtr)>;
using FetchJSONCompletion = std::function<void(std::optional<json::Value> object, std::optional<http::HttpResponse>, ErrorPtr)>;
using FetchBodyCompletion = std::function<void(std::optional<std::string> text, std::optional<http::HttpResponse>, ErrorPtr)>;
using FetchGraphqlCompletion = std::function<void(std::optional<json::Value> data, std::optional<std::string> bytes,
    std::optional<http::HttpResponse>, ErrorPtr)>;

// `method` is the method's raw text ("GET", "POST", ...). The bytes reach the completion only when the
// transfer succeeded; bytes that came with a failure are dropped.
void fetch(const std::string& url, const std::string& method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchCompletion completion);

inline void fetch(const std::string& url, HTTPMethod method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchCompletion completion)
{
    fetch(url, std::string(kHTTPMethodRaw.rawValue(method)), std::move(parameters), std::move(headers), std::move(body),
        fetchQueue, completionQueue, std::move(completion));
}

// fetch with "Content-Type: application/json"; completes with the body when it is a JSON object (any
// other body: no object and no error).
void fetchJSON(const std::string& url, const std::string& method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchJSONCompletion completion);

// fetch, completing with the body as UTF-8 text (not UTF-8: no text, no response, CannotMakeStringFromData).
void fetchBody(const std::string& url, const std::string& method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchBodyCompletion completion);

// POSTs {"query", "variables"} (pretty-printed) with the headers as given. Completes with the answer's
// "data" object and the raw bytes; an answer that is not a JSON object gives JSONParseError, an "errors"
// list (or text other than "null") gives GraphQLError, both with the bytes.
void fetchGraphql(const std::string& url, std::optional<FetchParameters> parameters, const std::string& gqlQuery,
    const QueryVariables& gqlVariables, const HTTPHeaders& headers, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchGraphqlCompletion completion);

// A development aid: fetches a sample express-checkout token from "/getec" on a test merchant's host
// (a setting, empty by default: the fetch then fails as UnableToUseProvidedURL). Nothing in the
// checkout calls it.
class ECTokenGen {
public:
    static void setHost(std::string hostAndPort);
    static void generate(FetchJSONCompletion completion);
};

} // namespace molvan
