#include "analytics/TrackingEntry.h"

#include "analytics/JsonText.h"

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
    // One writer of an entry's fields: batches take its text as it is, and the value is read back from it.
    std::string text;
    appendJson(text);
    return nlohmann::json::parse(text);
}

void TrackingEntry::appendJson(std::string& out) const
{
    // The keys in the order the JSON library writes an object's keys (sorted), so the text is the one it
    // writes for toJson(): a batch carries it as it is.
    out += '{';
    bool first = true;
    const auto key = [&](std::string_view name) {
        jsontext::appendKey(out, name, first);
        first = false;
    };
    const auto text = [&](std::string_view name, const std::optional<std::string>& value) {
        if (value) {
            key(name);
            jsontext::appendString(out, *value);
        }
    };
    text("debugId", debugId);
    text("element", element);
    text("errorType", errorType);
    if (!extras.empty()) {
        key("extras");
        out += '[';
        for (std::size_t i = 0; i < extras.size(); ++i) {
            if (i)
                out += ',';
            jsontext::appendString(out, extras[i]);
        }
        out += ']';
    }
    text("fallbackCategory", fallbackCategory);
    text("fallbackReason", fallbackReason);
    key("file");
    jsontext::appendString(out, location.file());
    text("fromScreen", fromScreen);
    key("function");
    jsontext::appendString(out, functionText(location.function()));
    text("info", info);
    key("line");
    jsontext::appendInteger(out, location.line());
    if (!name.empty()) {
        key("name");
        jsontext::appendString(out, name);
    }
    text("outcome", outcome);
    text("requestMethod", requestMethod);
    text("requestUrl", requestUrl);
    text("screen", screen);
    text("state", state);
    if (statusCode) {
        key("statusCode");
        jsontext::appendInteger(out, *statusCode);
    }
    key("t");
    jsontext::appendInteger(out, t);
    text("toScreen", toScreen);
    key("type");
    jsontext::appendString(out, toString(type));
    out += '}';
}

namespace {

// Bracket depth of a signature's templates and parameter lists.
bool opens(char c) { return c == '<' || c == '(' || c == '['; }
bool closes(char c) { return c == '>' || c == ')' || c == ']'; }

// Strips what may follow a signature's parameter list: qualifiers and GCC's template note.
std::string_view withoutTail(std::string_view s)
{
    if (const auto with = s.find(" [with "); with != std::string_view::npos)
        s = s.substr(0, with);
    for (bool again = true; again;) {
        again = false;
        for (std::string_view tail : {" const", " volatile", " noexcept", " &&", " &"}) {
            if (s.ends_with(tail)) {
                s.remove_suffix(tail.size());
                again = true;
            }
        }
    }
    return s;
}

} // namespace

std::string functionText(std::string_view function)
{
    // Already labelled: no spaces and no qualification.
    if (function.find(' ') == std::string_view::npos && function.find("::") == std::string_view::npos)
        return std::string(function);
    // Code in a lambda reports the lambda within its function: the function is what names the place.
    if (const auto lambda = function.find("::<lambda"); lambda != std::string_view::npos)
        function = function.substr(0, lambda);
    function = withoutTail(function);
    if (!function.ends_with(')'))
        return std::string(function);

    // The parameter list: from the '(' that matches the final ')'.
    std::size_t open = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = function.size(); i-- > 0;) {
        if (closes(function[i]))
            ++depth;
        else if (opens(function[i]) && --depth == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos)
        return std::string(function);
    const std::string_view params = function.substr(open + 1, function.size() - open - 2);
    std::string_view name = function.substr(0, open);

    // The qualified name is the last word outside brackets (before it: the return type, "static", ...),
    // and the function's own name its last component.
    std::size_t lastSpace = std::string_view::npos, lastScope = std::string_view::npos, scopeBefore = std::string_view::npos;
    depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (opens(name[i]))
            ++depth;
        else if (closes(name[i]))
            --depth;
        else if (depth == 0 && name[i] == ' ') {
            lastSpace = i;
            lastScope = scopeBefore = std::string_view::npos;
        } else if (depth == 0 && name.substr(i, 2) == "::") {
            scopeBefore = lastScope;
            lastScope = i++;
        }
    }
    std::string_view owner;
    if (lastScope != std::string_view::npos) {
        const std::size_t from = scopeBefore != std::string_view::npos ? scopeBefore + 2
                                 : lastSpace != std::string_view::npos ? lastSpace + 1 : 0;
        owner = name.substr(from, lastScope - from);
        owner = owner.substr(0, owner.find('<'));
        name = name.substr(lastScope + 2);
    } else if (lastSpace != std::string_view::npos) {
        name = name.substr(lastSpace + 1);
    }
    std::string out;
    if (name.starts_with('~'))
        out = "deinit";
    else if (!owner.empty() && name == owner)
        out = "init";
    else
        out = std::string(name);

    // One label per parameter.
    std::size_t count = 0;
    const auto trimmed = [](std::string_view t) {
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        return t;
    };
    if (const auto p = trimmed(params); !p.empty() && p != "void") {
        count = 1;
        depth = 0;
        for (char c : p) {
            if (opens(c))
                ++depth;
            else if (closes(c))
                --depth;
            else if (c == ',' && depth == 0)
                ++count;
        }
    }
    out += '(';
    for (std::size_t i = 0; i < count; ++i)
        out += "_:";
    out += ')';
    return out;
}

} // namespace molvan
