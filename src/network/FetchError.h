#pragma once

#include "molvan/Error.h"
#include "platform/json/Decoder.h"

#include <string>

namespace molvan {

// The failures of the plain request path (fetch, fetchJSON, fetchBody, fetchGraphql), with readable
// texts. A transport failure is passed on as the transport's own error, not as a FetchError.
class FetchError final : public Error {
public:
    enum class Kind { GraphQLError, UnableToUseProvidedURL, JSONParseError, CannotMakeStringFromData };

    // The "errors" member of a GraphQL answer.
    [[nodiscard]] static FetchError graphQLError(json::Value errors) { return FetchError(Kind::GraphQLError, std::move(errors)); }
    [[nodiscard]] static FetchError unableToUseProvidedURL() { return FetchError(Kind::UnableToUseProvidedURL, {}); }
    [[nodiscard]] static FetchError jsonParseError() { return FetchError(Kind::JSONParseError, {}); }
    [[nodiscard]] static FetchError cannotMakeStringFromData() { return FetchError(Kind::CannotMakeStringFromData, {}); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The carried "errors" value of a GraphQLError (null otherwise).
    [[nodiscard]] const json::Value& errors() const { return m_errors; }

    // "GraphQLError:" + the errors as JSON, "Unable to use provided URL", "JSON Parsing Error",
    // "Cannot make a string from request body data".
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "MolvanCheckout.FetchError"; }
    [[nodiscard]] std::optional<int> code() const override { return static_cast<int>(m_kind); }
    // "GraphQL errors: <their messages>", "the URL cannot be used", "the answer is not JSON", "the
    // request body is not text".
    [[nodiscard]] std::string readableReason() const override;

    [[nodiscard]] ErrorPtr shared() const { return std::make_shared<FetchError>(*this); }

private:
    FetchError(Kind kind, json::Value errors)
        : m_kind(kind)
        , m_errors(std::move(errors))
    {
    }

    Kind m_kind;
    json::Value m_errors;
};

} // namespace molvan
