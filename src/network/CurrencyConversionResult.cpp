#include "network/CurrencyConversionResult.h"

#include "platform/json/KeyedReader.h"

namespace molvan {

json::Decoded<CurrencyConversionResult> CurrencyConversionResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CurrencyConversionResult out;
    out.m_state = in.nested("data").nested("updateCurrencyConversionType").optional<CheckoutState>("state");
    out.m_extensions = in.optional<GQLExtensions>("extensions");
    return in.finish(std::move(out));
}

} // namespace molvan
