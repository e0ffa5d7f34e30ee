#include "platform/json/Decoder.h"

namespace molvan::json {

std::string_view kindName(const Value& value)
{
    switch (value.type()) {
    case Value::value_t::object:
        return "object";
    case Value::value_t::array:
        return "array";
    case Value::value_t::string:
        return "string";
    case Value::value_t::boolean:
        return "boolean";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
        return "integer";
    case Value::value_t::number_float:
        return "number";
    case Value::value_t::null:
        return "null";
    case Value::value_t::binary:
    case Value::value_t::discarded:
        break;
    }
    return "unknown";
}

DecodeError mismatch(const Path& path, std::string_view expected, const Value& found)
{
    std::string detail = "expected ";
    detail += expected;
    detail += ", found ";
    detail += kindName(found);
    return DecodeError(DecodeError::Kind::typeMismatch, path, std::move(detail));
}

ErrorPtr toErrorPtr(DecodeError error)
{
    return std::make_shared<DecodeError>(std::move(error));
}

} // namespace molvan::json
