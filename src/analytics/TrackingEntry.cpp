#include "analytics/TrackingEntry.h"

namespace molvan {

std::string_view toString(TrackingEntryType type)
{
    switch (type) {
    case TrackingEntryType::generic: return "de";
    case TrackingEntryType::click: return "cl";
    case TrackingEntryType::impression: return "im";
    case TrackingEntryType::transition: return "tr";
    case TrackingEntryType::error: return "err";
    }
    return "de";
}

nlohmann::json TrackingEntry::toJson() const
{
    nlohmann::json out = nlohmann::json::object();
    out["type"] = toString(type);
    if (!name.empty())
        out["name"] = name;
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        { "outcome", &outcome },
        { "state", &state },
        { "info", &info },
        { "screen", &screen },
        { "element", &element },
        { "debugId", &debugId },
        { "fallbackReason", &fallbackReason },
        { "fallbackCategory", &fallbackCategory },
        { "fromScreen", &fromScreen },
        { "toScreen", &toScreen },
        { "errorType", &errorType },
        { "requestMethod", &requestMethod },
        { "requestUrl", &requestUrl },
    };
    for (const auto& [key, value] : texts)
        if (*value)
            out[key] = **value;
    if (!extras.empty())
        out["extras"] = extras;
    if (statusCode)
        out["statusCode"] = *statusCode;
    out["t"] = t;
    out["file"] = location.file();
    out["function"] = location.function();
    out["line"] = location.line();
    return out;
}

} // namespace molvan
