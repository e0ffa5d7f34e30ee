#include "network/Fetch.h"

#include "network/FetchError.h"
#include "platform/http/HttpTransport.h"
#include "platform/json/Document.h"

#include <QStringDecoder>
#include <QUrl>

#include <mutex>

namespace molvan {

namespace {

// Percent-encodes a query name or value so that it cannot change the query's structure: '&', '=', '#'
// and '+' are escaped along with everything outside the unreserved characters.
std::string queryComponent(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text), "!$'()*,;:@/?").toStdString();
}

std::optional<QUrl> buildURL(const std::string& text, const std::optional<FetchParameters>& parameters)
{
    QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    if (parameters && !parameters->empty()) {
        std::string query;
        for (const auto& [name, value] : *parameters)
            query += (query.empty() ? "" : "&") + queryComponent(name) + "=" + queryComponent(value);
        url.setQuery(QString::fromStdString(query), QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
    }
    return url;
}

bool carriesSecret(const HTTPHeaders& headers)
{
    for (HTTPHeader h : {HTTPHeader::AuthToken, HTTPHeader::PayToken, HTTPHeader::Authorization, HTTPHeader::Cookie,
             HTTPHeader::ProxyAuthorization})
        if (headers.contains(h))
            return true;
    return false;
}

std::optional<json::Value> parseObject(const std::string& bytes)
{
    auto value = json::Document::parse(bytes);
    if (!value || !value->is_object())
        return std::nullopt;
    return std::move(*value);
}

// Fetches, then hands the outcome to `then` in a fresh turn of the completion queue (the fetch queue when
// there is none), where the JSON, text and GraphQL variants decode it.
void fetchThen(const std::string& url, const std::string& method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchCompletion then)
{
    const dispatch::Queue* deliverOn = completionQueue ? completionQueue : &fetchQueue;
    fetch(url, method, std::move(parameters), std::move(headers), std::move(body), fetchQueue, completionQueue,
        [deliverOn, then = std::move(then)](std::optional<std::string> bytes, std::optional<http::HttpResponse> response,
            ErrorPtr error) mutable {
            deliverOn->async([bytes = std::move(bytes), response = std::move(response), error = std::move(error),
                                 then = std::move(then)] { then(bytes, response, error); });
        });
}

} // namespace

void fetch(const std::string& url, const std::string& method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchCompletion completion)
{
    const dispatch::Queue* deliverOn = completionQueue ? completionQueue : &fetchQueue;
    fetchQueue.async([url, method, parameters = std::move(parameters), headers = std::move(headers),
                         body = std::move(body), deliverOn, completion = std::move(completion)]() mutable {
        auto target = buildURL(url, parameters);
        if (!target) {
            completion(std::nullopt, std::nullopt, FetchError::unableToUseProvidedURL().shared());
            return;
        }
        http::HttpRequest request;
        request.method = method;
        request.url = *target;
        if (headers) {
            for (const auto& [name, value] : *headers)
                request.headers.set(std::string(rawValue(name)), value);
            request.carriesToken = carriesSecret(*headers);
        }
        request.body = std::move(body);
        request.timeout = http::kDefaultTimeout;
        http::HttpTransport::current().send(std::move(request),
            [deliverOn, completion = std::move(completion)](http::HttpOutcome outcome) mutable {
                deliverOn->async([outcome = std::move(outcome), completion = std::move(completion)] {
                    if (outcome.body && !outcome.error)
                        completion(std::move(outcome.body), std::move(outcome.response), nullptr);
                    else
                        completion(std::nullopt, std::move(outcome.response), outcome.error);
                });
            });
    });
}

void fetchJSON(const std::string& url, const std::string& method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchJSONCompletion completion)
{
    fetchThen(url, method, std::move(parameters), HTTPHeaderMap::jsonType(std::move(headers)), std::move(body),
        fetchQueue, completionQueue,
        [completion = std::move(completion)](std::optional<std::string> bytes, std::optional<http::HttpResponse> response,
            ErrorPtr error) {
            if (!bytes || error)
                return completion(std::nullopt, response, error);
            completion(parseObject(*bytes), response, nullptr);
        });
}

void fetchBody(const std::string& url, const std::string& method, std::optional<FetchParameters> parameters,
    std::optional<HTTPHeaders> headers, std::optional<std::string> body, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchBodyCompletion completion)
{
    fetchThen(url, method, std::move(parameters), std::move(headers), std::move(body), fetchQueue, completionQueue,
        [completion = std::move(completion)](std::optional<std::string> bytes, std::optional<http::HttpResponse> response,
            ErrorPtr error) {
            if (!bytes || error)
                return completion(std::nullopt, response, error);
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8.decode(QByteArray::fromStdString(*bytes));
            if (utf8.hasError())
                return completion(std::nullopt, std::nullopt, FetchError::cannotMakeStringFromData().shared());
            completion(text.toStdString(), response, nullptr);
        });
}

void fetchGraphql(const std::string& url, std::optional<FetchParameters> parameters, const std::string& gqlQuery,
    const QueryVariables& gqlVariables, const HTTPHeaders& headers, const dispatch::Queue& fetchQueue,
    const dispatch::Queue* completionQueue, FetchGraphqlCompletion completion)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["query"] = gqlQuery;
    body["variables"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : gqlVariables)
        body["variables"][name] = value;
    const std::string text = body.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);

    fetchThen(url, "POST", std::move(parameters), headers, text, fetchQueue, completionQueue,
        [completion = std::move(completion)](std::optional<std::string> bytes, std::optional<http::HttpResponse> response,
            ErrorPtr error) {
            if (!bytes || error)
                return completion(std::nullopt, std::nullopt, response, error);
            auto object = parseObject(*bytes);
            if (!object)
                return completion(std::nullopt, bytes, response, FetchError::jsonParseError().shared());
            if (auto it = object->find("errors"); it != object->end()) {
                if (it->is_array())
                    return completion(std::nullopt, bytes, response, FetchError::graphQLError(*it).shared());
                if (it->is_string() && it->get<std::string>() != "null")
                    return completion(std::nullopt, bytes, response,
                        FetchError::graphQLError(json::Value::array()).shared());
            }
            std::optional<json::Value> data;
            if (auto it = object->find("data"); it != object->end() && it->is_object())
                data = *it;
            completion(std::move(data), bytes, response, nullptr);
        });
}

namespace {
std::mutex g_ecMutex;
std::string& ecHost()
{
    static std::string host;
    return host;
}
} // namespace

void ECTokenGen::setHost(std::string hostAndPort)
{
    std::lock_guard lock(g_ecMutex);
    ecHost() = std::move(hostAndPort);
}

void ECTokenGen::generate(FetchJSONCompletion completion)
{
    std::string host;
    {
        std::lock_guard lock(g_ecMutex);
        host = ecHost();
    }
    const std::string url = host.empty() ? std::string() : "https://" + host + "/getec";
    fetchJSON(url, "GET", std::nullopt, std::nullopt, std::nullopt, dispatch::Queue::main(), &dispatch::Queue::main(),
        std::move(completion));
}

} // namespace molvan
