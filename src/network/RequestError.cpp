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

std::string RequestError::readableReason() const
{
    switch (m_kind) {
    case Kind::statusCode:
        return m_code < 0 ? std::string("no HTTP answer") : "HTTP " + std::to_string(m_code);
    case Kind::other:
        return m_underlying ? m_underlying->readableReason() : std::string("the transfer failed");
    case Kind::noData:
        return "the answer had no body";
    case Kind::decodingFailure:
        return "the answer did not decode" + (m_underlying ? ": " + m_underlying->readableReason() : std::string());
    }
    return description();
}

} // namespace molvan
