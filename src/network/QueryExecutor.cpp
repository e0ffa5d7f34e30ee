#include "network/QueryExecutor.h"

#include "analytics/TrackingService.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/http/HttpError.h"
#include "platform/http/HttpTrace.h"
#include "platform/http/HttpTransport.h"
#include "platform/log/Redact.h"

#include <nlohmann/json.hpp>

namespace molvan {

namespace {

const std::string kRequestBanner = "-------------------------[ NETWORK REQUEST ]-----------------------------";
const std::string kRequestEnd(73, '-');

// Header names whose values are secrets in a trace: the buyer's access token and the client context
// (the client ID on the query path, the pay token on the approve path).
bool isSecretHeader(const std::string& name)
{
    return http::HttpHeaders::sameName(name, "x-molvan-internal-euat")
        || http::HttpHeaders::sameName(name, "molvan-client-context") || redact::isSecretName(name);
}

// Variables that hold tokens: the pay token, the buyer's access token, the merchant's low-scope token.
bool isSecretVariable(const std::string& name)
{
    return name == "token" || name == "buyerAccessToken" || name == "merchantLSAT" || redact::isSecretName(name);
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string traceBody(const std::optional<std::string>& body)
{
    if (!body)
        return "(No Body)";
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(*body, nullptr, false);
    if (json.is_discarded())
        return "(No Body)"; // not text we can show safely
    if (json.is_object() && json.contains("variables") && json["variables"].is_object())
        for (auto& [name, value] : json["variables"].items())
            if (value.is_string() && isSecretVariable(name))
                value = redact::token(value.get<std::string>());
    // Show the documents' line breaks as line breaks; the body sent is unchanged.
    return replaceAll(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "\\n", "\n");
}

std::string traceHeaders(const http::HttpHeaders& headers)
{
    if (headers.empty())
        return "nil";
    std::string out = "[";
    bool first = true;
    for (const auto& [name, value] : headers) {
        out += (first ? "\"" : ", \"") + name + "\": \"" + (isSecretHeader(name) ? redact::token(value) : value) + "\"";
        first = false;
    }
    return out + "]";
}

std::string describeResponse(const http::HttpResponse& response)
{
    return "<HTTPResponse: " + http::HttpTrace::safeUrl(response.url) + " } { Status Code: "
        + std::to_string(response.statusCode) + " }";
}

// The failure banner; only an HTTP answer gets one.
void logFailedRequest(const std::optional<http::HttpResponse>& response, const std::optional<std::string>& text)
{
    if (!response)
        return;
    std::string line;
    for (int i = 0; i < 26; ++i)
        line += "!*";
    line += "!";
    log(LogLevel::trace,
        {"\n" + line + "\nRequest FAILED (" + text.value_or("No Data") + ")\n\nHTTPResponse\n  " + describeResponse(*response)
            + "\n\n" + line});
}

void trackNetwork(const std::string& message, ErrorPtr error, const CodeLocation& where)
{
    if (auto tracking = TrackingService::current())
        tracking->network(message, std::move(error), where);
}

} // namespace

http::HttpRequest QueryExecutor::buildRequest(const NetworkQuery& query, const QUrl& endpoint)
{
    http::HttpRequest request;
    request.method = query.method();
    request.url = endpoint;
    // A later entry under the same name replaces an earlier one, as the header map merges them.
    for (const auto& [key, value] : query.headers())
        request.headers.set(key.rawValue(), value);
    request.body = query.encode();
    request.timeout = http::kDefaultTimeout;
    request.carriesToken = true;
    return request;
}

std::string QueryExecutor::requestTrace(const http::HttpRequest& request)
{
    return "\n" + kRequestBanner + "\nSending a query or mutation to " + http::HttpTrace::safeUrl(request.url)
        + "\n\nMethod\n" + (request.method.empty() ? std::string("UNKNOWN") : request.method) + "\n\nHTTPBody\n"
        + traceBody(request.body) + "\n\nHeaders\n" + traceHeaders(request.headers) + "\n" + kRequestEnd + "\n";
}

void QueryExecutor::send(std::shared_ptr<NetworkQuery> query, const GraphQLServer& server, BodyCompletion completion,
    CodeLocation where)
{
    const QUrl endpoint = server.url();
    if (!endpoint.isValid()) {
        // The custom environment without its base address: nowhere to send to, and no token leaves.
        auto error = std::make_shared<http::HttpError>(http::HttpErrorKind::invalidRequest,
            "no GraphQL endpoint is set for this environment");
        trackNetwork("Datatask", error, where);
        dispatch::onMain([completion = std::move(completion), error] {
            completion(std::unexpected(RequestError::other(error)));
        }, dispatch::Turn::later);
        return;
    }
    http::HttpRequest request = buildRequest(*query, endpoint);
    log(LogLevel::trace, {requestTrace(request)});
    send(std::move(request), std::move(query), std::move(completion), std::move(where));
}

void QueryExecutor::send(http::HttpRequest request, std::shared_ptr<NetworkQuery> query, BodyCompletion completion,
    CodeLocation where)
{
    http::HttpTransport::current().send(std::move(request),
        [query = std::move(query), completion = std::move(completion), where](http::HttpOutcome outcome) {
            completion(handleResponse(outcome, query.get(), where));
        });
}

std::expected<std::string, RequestError> QueryExecutor::handleResponse(const http::HttpOutcome& outcome,
    NetworkQuery* query, const CodeLocation& where)
{
    // The debug ID first, so a failed request records it as well. Exact case: the header as Molvan
    // spells it.
    if (query && outcome.response)
        if (auto id = outcome.response->headers.exactValue("Molvan-Debug-Id"); id && !id->empty())
            query->setDebugId(*id);

    if (outcome.error) {
        trackNetwork("Datatask", outcome.error, where);
        return std::unexpected(RequestError::other(outcome.error));
    }
    const int status = outcome.response ? outcome.response->statusCode : -1;
    if (status < 200 || status > 299) {
        logFailedRequest(outcome.response, "Status Code: " + std::to_string(status));
        trackNetwork("HTTP code " + std::to_string(status), nullptr, where);
        return std::unexpected(RequestError::statusCode(status));
    }
    if (!outcome.body) {
        logFailedRequest(outcome.response, std::nullopt);
        trackNetwork("No Data", nullptr, where);
        return std::unexpected(RequestError::noData());
    }
    return *outcome.body;
}

RequestError QueryExecutor::decodingFailed(ErrorPtr decoderError, const CodeLocation& where)
{
    trackNetwork("Decoding Failure", decoderError, where);
    return RequestError::decodingFailure(std::move(decoderError));
}

} // namespace molvan
