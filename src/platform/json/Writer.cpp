#include "platform/json/Writer.h"

namespace molvan::json {

std::optional<std::string> serialize(const Value& value, Layout layout)
{
    try {
        return value.dump(layout == Layout::indented ? 2 : -1, ' ', false, Value::error_handler_t::strict);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace molvan::json
