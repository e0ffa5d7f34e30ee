#include "platform/json/DecodeError.h"

namespace molvan::json {

DecodeError::DecodeError(Kind kind, const Path& path, std::string detail)
    : DecodeError(kind, path.toString(), std::move(detail))
{
}

DecodeError::DecodeError(Kind kind, std::string path, std::string detail)
    : m_kind(kind)
    , m_path(std::move(path))
    , m_detail(std::move(detail))
{
}

std::string_view DecodeError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::keyNotFound:
        return "key not found";
    case Kind::valueNotFound:
        return "value not found";
    case Kind::typeMismatch:
        return "type mismatch";
    case Kind::dataCorrupted:
        return "data corrupted";
    case Kind::tooDeep:
        return "too deeply nested";
    case Kind::tooLarge:
        return "too large";
    }
    return "decoding error";
}

std::string DecodeError::description() const
{
    std::string text(kindName(m_kind));
    if (m_path.empty()) {
        text += " at the top level";
    } else {
        text += " at ";
        text += m_path;
    }
    if (!m_detail.empty()) {
        text += ": ";
        text += m_detail;
    }
    return text;
}

} // namespace molvan::json
