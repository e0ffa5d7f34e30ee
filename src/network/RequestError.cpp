#include "network/RequestError.h"

namespace molvan {

RequestError RequestError::decodingFailure(ErrorPtr decoderError)
{
    return RequestError(Kind::decodingFailure, 0, std::move(decoderError));
}

RequestError RequestError::statusCode(int code)
{
    return RequestError(Kind::statusCode, code, nullptr);
}

RequestError RequestError::other(ErrorPtr transportError)
{
    return RequestError(Kind::other, 0, std::move(transportError));
}

RequestError RequestError::noData()
{
    return RequestError(Kind::noData, 0, nullptr);
}

std::string RequestError::description() const
{
    return "The operation couldn't be completed. (" + domain() + " error " + std::to_string(static_cast<int>(m_kind))
        + ".)";
}

} // namespace molvan
