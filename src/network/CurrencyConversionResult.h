#pragma once

#include "models/funding/ModelEnums.h"
#include "models/payload/GQLExtensions.h"
#include "platform/json/Decoder.h"

#include <optional>

namespace molvan {

// The answer of UPDATE_CURRENCY_CONVERSION sent on its own: the session state it reports under
// "data"/"updateCurrencyConversionType" (absent when the server gave none) and the extensions.
//
//   QueryExecutor::execute(std::make_shared<CurrencyConversionQuery>(...), server,
//       [](std::expected<CurrencyConversionResult, RequestError> r) { ... r->state() ... });
class CurrencyConversionResult {
public:
    [[nodiscard]] const std::optional<CheckoutState>& state() const { return m_state; }
    [[nodiscard]] const std::optional<GQLExtensions>& extensions() const { return m_extensions; }

    [[nodiscard]] static json::Decoded<CurrencyConversionResult> decode(const json::Value& value, const json::Path& path);

private:
    std::optional<CheckoutState> m_state;
    std::optional<GQLExtensions> m_extensions;
};

} // namespace molvan
