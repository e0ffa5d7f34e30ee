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

} // namespace molvan
