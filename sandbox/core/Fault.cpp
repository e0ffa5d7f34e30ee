#include "core/Fault.h"

namespace molvan::sandbox {

bool Fault::matches(const std::string& requestPath, const std::string& requestOperation) const
{
    if (path && *path != requestPath)
        return false;
    if (operation && *operation != requestOperation)
        return false;
    return times != 0;
}

Json Fault::toJson() const
{
    Json j = Json::object();
    if (path)
        j["path"] = *path;
    if (operation)
        j["operation"] = *operation;
    j["times"] = times;
    if (status)
        j["status"] = *status;
    if (body)
        j["body"] = *body;
    if (delayMs)
        j["delayMs"] = delayMs;
    if (malformed)
        j["malformed"] = true;
    if (emptyBody)
        j["emptyBody"] = true;
    if (drop)
        j["drop"] = true;
    if (omitDebugId)
        j["debugId"] = false;
    return j;
}

std::optional<Fault> Fault::fromJson(const Json& json, std::string& error)
{
    if (!json.is_object()) {
        error = "a fault is a JSON object";
        return std::nullopt;
    }
    Fault f;
    for (const auto& [key, value] : json.items()) {
        auto wantString = [&](std::optional<std::string>& out) {
            if (!value.is_string())
                return false;
            out = value.get<std::string>();
            return true;
        };
        auto wantBool = [&](bool& out) {
            if (!value.is_boolean())
                return false;
            out = value.get<bool>();
            return true;
        };
        auto wantInt = [&](int& out) {
            if (!value.is_number_integer())
                return false;
            out = value.get<int>();
            return true;
        };
        bool ok = false;
        if (key == "path")
            ok = wantString(f.path);
        else if (key == "operation")
            ok = wantString(f.operation);
        else if (key == "body")
            ok = wantString(f.body);
        else if (key == "times")
            ok = wantInt(f.times);
        else if (key == "delayMs")
            ok = wantInt(f.delayMs) && f.delayMs >= 0 && f.delayMs <= 120000;
        else if (key == "status") {
            int s = 0;
            ok = wantInt(s) && s >= 100 && s <= 599;
            f.status = s;
        } else if (key == "malformed")
            ok = wantBool(f.malformed);
        else if (key == "emptyBody")
            ok = wantBool(f.emptyBody);
        else if (key == "drop")
            ok = wantBool(f.drop);
        else if (key == "debugId") {
            bool keep = true;
            ok = wantBool(keep);
            f.omitDebugId = !keep;
        } else {
            error = "unknown fault member \"" + key + "\"";
            return std::nullopt;
        }
        if (!ok) {
            error = "fault member \"" + key + "\" has the wrong type or range";
            return std::nullopt;
        }
    }
    return f;
}

} // namespace molvan::sandbox
