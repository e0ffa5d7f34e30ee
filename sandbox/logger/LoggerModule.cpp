#include "logger/LoggerModule.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace molvan::sandbox {

namespace {

enum class Kind { text, integer, boolean, object, array, texts };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::text: return "a string";
    case Kind::integer: return "an integer";
    case Kind::boolean: return "a boolean";
    case Kind::object: return "an object";
    case Kind::array: return "an array";
    case Kind::texts: return "an array of strings";
    }
    return "?";
}

bool hasKind(const Json& value, Kind kind)
{
    switch (kind) {
    case Kind::text: return value.is_string();
    case Kind::integer: return value.is_number_integer();
    case Kind::boolean: return value.is_boolean();
    case Kind::object: return value.is_object();
    case Kind::array: return value.is_array();
    case Kind::texts: return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
    }
    return false;
}

struct Member {
    Kind kind;
    bool required;
};
using Members = std::map<std::string, Member>;

// Checks an object against its members: each required one there, each one of its kind, no other ones.
// `where` is the object's path in the upload, empty for the upload itself.
void checkObject(const Json& object, const std::string& where, const Members& members, std::vector<std::string>& problems)
{
    const std::string subject = where.empty() ? "the upload" : where;
    if (!object.is_object()) {
        problems.push_back(subject + " must be an object");
        return;
    }
    for (const auto& [key, member] : members) {
        if (!object.contains(key)) {
            if (member.required)
                problems.push_back(subject + " lacks \"" + key + "\"");
            continue;
        }
        if (!hasKind(object[key], member.kind))
            problems.push_back((where.empty() ? key : where + "." + key) + " must be " + kindName(member.kind));
    }
    for (const auto& [key, value] : object.items())
        if (!members.contains(key))
            problems.push_back(subject + " has an unknown member \"" + key + "\"");
}

const Members& trackingMembers()
{
    static const Members members {
        {"type", {Kind::text, true}},
        {"name", {Kind::text, false}},
        {"outcome", {Kind::text, false}},
        {"state", {Kind::text, false}},
        {"info", {Kind::text, false}},
        {"screen", {Kind::text, false}},
        {"element", {Kind::text, false}},
        {"debugId", {Kind::text, false}},
        {"fallbackReason", {Kind::text, false}},
        {"fallbackCategory", {Kind::text, false}},
        {"fromScreen", {Kind::text, false}},
        {"toScreen", {Kind::text, false}},
        {"extras", {Kind::texts, false}},
        {"errorType", {Kind::text, false}},
        {"requestMethod", {Kind::text, false}},
        {"requestUrl", {Kind::text, false}},
        {"statusCode", {Kind::integer, false}},
        {"t", {Kind::integer, true}},
        {"file", {Kind::text, true}},
        {"function", {Kind::text, true}},
        {"line", {Kind::integer, true}},
    };
    return members;
}

void checkEvent(const Json& event, const std::string& where, std::vector<std::string>& problems)
{
    if (!event.is_object()) {
        problems.push_back(where + " must be an object");
        return;
    }
    if (!event.contains("type") || !event["type"].is_string()) {
        problems.push_back(where + ".type must be a string");
        return;
    }
    const std::string type = event["type"].get<std::string>();
    if (type == "vtra") {
        checkObject(event, where,
            {{"type", {Kind::text, true}}, {"level", {Kind::text, true}}, {"event", {Kind::text, true}},
                {"timestamp", {Kind::text, true}}, {"payload", {Kind::object, true}}, {"t", {Kind::integer, true}}},
            problems);
        if (event.contains("payload") && event["payload"].is_object())
            checkObject(event["payload"], where + ".payload", {{"from", {Kind::text, true}}, {"to", {Kind::text, true}}}, problems);
        return;
    }
    static const std::set<std::string> trackingTypes {"de", "cl", "im", "tr", "err"};
    if (!trackingTypes.contains(type)) {
        problems.push_back(where + ".type \"" + type + "\" is not one of de, cl, im, tr, err, vtra");
        return;
    }
    checkObject(event, where, trackingMembers(), problems);
    if (type == "err") {
        if (!event.contains("errorType"))
            problems.push_back(where + " is an error entry without \"errorType\"");
    } else if (!event.contains("name") || !event["name"].is_string() || event["name"].get<std::string>().empty()) {
        problems.push_back(where + " lacks a \"name\"");
    }
    if (event.contains("t") && event["t"].is_number_integer() && event["t"].get<std::int64_t>() < 0)
        problems.push_back(where + ".t must not be negative");
}

// The context holds texts only (absent fields are left out, never null).
void checkContext(const Json& body, std::vector<std::string>& problems)
{
    if (!body.contains("context") || !body["context"].is_object())
        return; // the shape check names it
    for (const auto& [key, value] : body["context"].items())
        if (!value.is_string())
            problems.push_back("context." + key + " must be a string");
}

bool isJsonContentType(const std::vector<std::string>& values)
{
    if (values.size() != 1)
        return false;
    std::string type = values.front().substr(0, values.front().find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return type == "application/json";
}

Json errorBody(const std::vector<std::string>& problems)
{
    Json list = Json::array();
    for (const std::string& p : problems)
        list.push_back({{"message", p}});
    return {{"errors", list}};
}

const RouteOptions kControl { .recorded = false, .operationOf = {} };

} // namespace

std::vector<std::string> LoggerModule::problemsOf(const Json& body)
{
    std::vector<std::string> problems;
    if (!body.is_object())
        return {"the upload must be a JSON object"};
    const bool events = body.contains("events");
    const bool lgq = body.contains("lgq");
    if (events == lgq)
        return {"the upload must have exactly one of \"events\" and \"lgq\""};
    if (events) {
        checkObject(body, "",
            {{"batchId", {Kind::text, true}}, {"context", {Kind::object, true}}, {"events", {Kind::array, true}}},
            problems);
        if (body.contains("batchId") && body["batchId"].is_string() && body["batchId"].get<std::string>().empty())
            problems.push_back("batchId must not be empty");
        const Json& list = body["events"];
        if (list.is_array() && list.empty())
            problems.push_back("events must not be empty");
        else if (list.is_array())
            for (std::size_t i = 0; i < list.size(); ++i)
                checkEvent(list[i], "events[" + std::to_string(i) + "]", problems);
    } else {
        checkObject(body, "", {{"context", {Kind::object, true}}, {"lgq", {Kind::object, true}}}, problems);
        if (body["lgq"].is_object())
            checkObject(body["lgq"], "lgq",
                {{"merchantId", {Kind::text, true}}, {"checkoutToken", {Kind::text, true}},
                    {"universalLink", {Kind::text, true}}, {"jsSession", {Kind::boolean, true}},
                    {"timestamp", {Kind::text, true}}},
                problems);
    }
    checkContext(body, problems);
    return problems;
}

std::string LoggerModule::operationOf(const std::string& body)
{
    const Json parsed = Json::parse(body, nullptr, false);
    if (!parsed.is_object())
        return {};
    if (parsed.contains("events"))
        return "events";
    if (parsed.contains("lgq"))
        return "lgq";
    return {};
}

LoggerModule::LoggerModule()
    : m_store(std::make_shared<Store>())
{
}

Json LoggerModule::receivedOf(const Store& store)
{
    std::lock_guard lock(store.mutex);
    Json batches = Json::array();
    Json events = Json::array();
    for (const Json& batch : store.batches) {
        batches.push_back(batch);
        if (!batch.contains("events"))
            continue;
        for (Json event : batch["events"]) {
            event["batchSeq"] = batch["seq"];
            events.push_back(std::move(event));
        }
    }
    return {{"batches", batches}, {"events", events}};
}

void LoggerModule::registerRoutes(Router& router)
{
    RouteOptions options;
    options.operationOf = [](const httplib::Request& req) { return operationOf(req.body); };
    router.post(path, [store = m_store](Exchange& ex) {
        if (!isJsonContentType(ex.headerValues("Content-Type"))) {
            const std::vector<std::string> problems {"Content-Type must be application/json"};
            ex.note("problems", problems);
            return ex.json(400, errorBody(problems));
        }
        const Json body = Json::parse(ex.request.body, nullptr, false);
        std::vector<std::string> problems = body.is_discarded() ? std::vector<std::string> {"the body is not JSON"} : problemsOf(body);
        if (!problems.empty()) {
            ex.note("problems", problems);
            return ex.json(400, errorBody(problems));
        }

        Json batch = Json::object();
        std::size_t eventCount = 0;
        {
            std::lock_guard lock(store->mutex);
            batch["seq"] = store->batches.size() + 1;
            batch["kind"] = body.contains("events") ? "events" : "lgq";
            batch["context"] = body["context"];
            if (body.contains("events")) {
                const std::string id = body["batchId"].get<std::string>();
                batch["batchId"] = id;
                batch["duplicate"] = !store->batchIds.insert(id).second;
                batch["events"] = body["events"];
                eventCount = body["events"].size();
            } else {
                batch["lgq"] = body["lgq"];
            }
            store->batches.push_back(batch);
        }
        ex.note("batchSeq", batch["seq"]);
        Json answer = {{"ok", true}, {"events", eventCount}};
        if (batch.contains("batchId"))
            answer["batchId"] = batch["batchId"];
        ex.json(200, answer);
    }, options);

    router.get("/__sandbox/logger", [store = m_store](Exchange& ex) { ex.json(200, receivedOf(*store)); }, kControl);
    router.del("/__sandbox/logger", [store = m_store](Exchange& ex) {
        {
            std::lock_guard lock(store->mutex);
            store->batches.clear();
            store->batchIds.clear();
        }
        ex.json(200, {{"ok", true}});
    }, kControl);
    router.state().onReset([store = m_store] {
        std::lock_guard lock(store->mutex);
        store->batches.clear();
        store->batchIds.clear();
    });
}

} // namespace molvan::sandbox
