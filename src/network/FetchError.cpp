#include "network/FetchError.h"

namespace molvan {

std::string FetchError::description() const
{
    switch (m_kind) {
    case Kind::GraphQLError:
        return "GraphQLError:" + m_errors.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Kind::UnableToUseProvidedURL:
        return "Unable to use provided URL";
    case Kind::JSONParseError:
        return "JSON Parsing Error";
    case Kind::CannotMakeStringFromData:
        return "Cannot make a string from request body data";
    }
    return {};
}

std::string FetchError::readableReason() const
{
    switch (m_kind) {
    case Kind::GraphQLError: {
        std::string messages;
        if (m_errors.is_array()) {
            for (const auto& entry : m_errors) {
                if (!entry.is_object() || !entry.contains("message") || !entry["message"].is_string())
                    continue;
                messages += (messages.empty() ? "" : "; ") + entry["message"].get<std::string>();
            }
        }
        return messages.empty() ? std::string("the answer carried GraphQL errors") : "GraphQL errors: " + messages;
    }
    case Kind::UnableToUseProvidedURL:
        return "the URL cannot be used";
    case Kind::JSONParseError:
        return "the answer is not JSON";
    case Kind::CannotMakeStringFromData:
        return "the request body is not text";
    }
    return description();
}

} // namespace molvan
