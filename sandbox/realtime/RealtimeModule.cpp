#include "realtime/RealtimeModule.h"

#include <chrono>
#include <thread>

namespace molvan::sandbox {

namespace {

const RouteOptions kControl{.recorded = false, .operationOf = {}};

bool isValidKey(const std::string& key)
{
    if (key.empty() || key.size() > 768)
        return false;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || c == '/')
            return false;
    }
    return true;
}

// "users/u1/messages" or "/users/u1/messages" -> {"users", "u1", "messages"}; none when a segment is not
// a valid key.
std::optional<std::vector<std::string>> splitPath(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start) {
            std::string segment = text.substr(start, end - start);
            if (!isValidKey(segment))
                return std::nullopt;
            out.push_back(std::move(segment));
        }
        start = end + 1;
    }
    return out;
}

std::string joinPath(const std::vector<std::string>& path, std::size_t from = 0)
{
    std::string out;
    for (std::size_t i = from; i < path.size(); ++i)
        out += "/" + path[i];
    return out.empty() ? "/" : out;
}

bool isPrefix(const std::vector<std::string>& prefix, const std::vector<std::string>& path)
{
    if (prefix.size() > path.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (prefix[i] != path[i])
            return false;
    }
    return true;
}

std::string eventWire(const std::string& name, const Json& data)
{
    return "event: " + name + "\ndata: " + data.dump() + "\n\n";
}

void prune(Json& node)
{
    if (!node.is_object())
        return;
    for (auto it = node.begin(); it != node.end();) {
        prune(*it);
        if (it->is_null() || (it->is_object() && it->empty()))
            it = node.erase(it);
        else
            ++it;
    }
}

Json identityError(const std::string& message)
{
    return {{"error", {{"code", 400}, {"message", message}, {"errors", Json::array({{{"message", message}, {"reason", "invalid"}}})}}}};
}

} // namespace

RealtimeModule::RealtimeModule() = default;

RealtimeModule::~RealtimeModule()
{
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_cv.notify_all();
}

Json RealtimeModule::valueAt(const std::vector<std::string>& path) const
{
    const Json* node = &m_tree;
    for (const std::string& key : path) {
        if (!node->is_object() || !node->contains(key))
            return nullptr;
        node = &(*node)[key];
    }
    return *node;
}

void RealtimeModule::write(const std::vector<std::string>& path, const Json& value)
{
    Json copy = value;
    prune(copy);
    if (copy.is_object() && copy.empty())
        copy = nullptr;
    if (path.empty()) {
        m_tree = copy.is_object() ? copy : Json::object();
    } else {
        if (!m_tree.is_object())
            m_tree = Json::object();
        Json* node = &m_tree;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            Json& next = (*node)[path[i]];
            if (!next.is_object())
                next = Json::object();
            node = &next;
        }
        (*node)[path.back()] = copy;
        prune(m_tree);
    }
    notify(path, copy);
}

void RealtimeModule::notify(const std::vector<std::string>& changed, const Json& value)
{
    for (const auto& stream : m_streams) {
        if (isPrefix(stream->path, changed))
            stream->pending.push_back(eventWire("put", {{"path", joinPath(changed, stream->path.size())}, {"data", value}}));
        else if (isPrefix(changed, stream->path))
            stream->pending.push_back(eventWire("put", {{"path", "/"}, {"data", valueAt(stream->path)}}));
    }
    m_cv.notify_all();
}

void RealtimeModule::broadcast(const std::string& wire, bool end, bool drop)
{
    for (const auto& stream : m_streams) {
        if (!wire.empty())
            stream->pending.push_back(wire);
        stream->end = stream->end || end;
        stream->drop = stream->drop || drop;
    }
    m_cv.notify_all();
}

std::optional<std::string> RealtimeModule::uidOf(const std::string& idToken) const
{
    auto it = m_idTokens.find(idToken);
    if (it == m_idTokens.end())
        return std::nullopt;
    return it->second;
}

void RealtimeModule::reset()
{
    m_tree = Json::object();
    m_idTokens.clear();
    broadcast({}, true, false);
    m_streams.clear();
    m_streamsOpened = 0;
    m_failWrites = 0;
    m_failStatus = 500;
    m_delayWritesMs = 0;
    m_rejectSignIns = 0;
    m_redirectStreams = 0;
}

void RealtimeModule::registerRoutes(Router& router)
{
    m_tree = Json::object();

    router.post("/identity/v1/accounts:signInWithCustomToken", [this](Exchange& ex) {
        if (ex.request.get_param_value("key") != kApiKey)
            return ex.json(400, identityError("API key not valid. Please pass a valid API key."));
        const Json body = Json::parse(ex.request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("token") || !body["token"].is_string())
            return ex.json(400, identityError("MISSING_CUSTOM_TOKEN"));
        const std::string token = body["token"].get<std::string>();
        const std::string prefix = kCustomTokenPrefix;
        std::lock_guard lock(m_mutex);
        const std::string uid = token.rfind(prefix, 0) == 0 ? token.substr(prefix.size()) : std::string();
        if (m_rejectSignIns > 0 || !isValidKey(uid)) {
            if (m_rejectSignIns > 0)
                --m_rejectSignIns;
            return ex.json(400, identityError("INVALID_CUSTOM_TOKEN"));
        }
        const std::string idToken = "sbx-id-" + uid + "-" + std::to_string(++m_serial);
        m_idTokens[idToken] = uid;
        ex.json(200, {{"idToken", idToken},
                         {"refreshToken", "sbx-refresh-" + std::to_string(m_serial)}, {"expiresIn", "3600"}});
    }, {.recorded = true, .operationOf = [](const httplib::Request&) { return std::string("RTDB_SIGN_IN"); }});

    // The access rule of the fake: an ID token reaches only its own users/<uid> branch.
    auto authorize = [this](Exchange& ex, std::vector<std::string>& path) -> bool {
        auto parsed = splitPath(ex.request.matches[1].str());
        if (!parsed) {
            ex.json(400, {{"error", "Invalid path: Invalid token in path"}});
            return false;
        }
        path = std::move(*parsed);
        auto uid = uidOf(ex.request.get_param_value("auth"));
        if (!uid || path.size() < 2 || path[0] != "users" || path[1] != *uid) {
            ex.json(401, {{"error", "Permission denied"}});
            return false;
        }
        return true;
    };
    auto operation = [](std::string name) {
        return RouteOptions{.recorded = true, .operationOf = [name](const httplib::Request&) { return name; }};
    };

    router.get(R"(/rtdb/(.*)\.json)", [this, authorize](Exchange& ex) {
        std::vector<std::string> path;
        std::unique_lock lock(m_mutex);
        if (!authorize(ex, path))
            return;
        if (ex.request.get_header_value("Accept").find("text/event-stream") == std::string::npos)
            return ex.json(200, valueAt(path));
        if (m_redirectStreams > 0 && !ex.request.has_param("ns")) {
            --m_redirectStreams;
            // Another address of this server, without the auth item: the client puts it back.
            ex.response.status = 307;
            ex.response.set_header("Location", "/rtdb" + joinPath(path) + ".json?ns=sandbox-redirected");
            return;
        }
        auto stream = std::make_shared<Stream>();
        stream->path = path;
        stream->pending.push_back(eventWire("put", {{"path", "/"}, {"data", valueAt(path)}}));
        m_streams.push_back(stream);
        ++m_streamsOpened;
        lock.unlock();
        ex.response.set_header("Cache-Control", "no-cache");
        ex.response.set_chunked_content_provider("text/event-stream",
            [this, stream](std::size_t, httplib::DataSink& sink) {
                std::unique_lock streamLock(m_mutex);
                const bool woken = m_cv.wait_for(streamLock, std::chrono::milliseconds(200),
                    [&] { return !stream->pending.empty() || stream->end || stream->drop || m_stopping; });
                // A comment line now and then: the only way to notice a client that went away.
                if (!woken)
                    stream->pending.push_back(":\n");
                while (!stream->pending.empty()) {
                    const std::string wire = std::move(stream->pending.front());
                    stream->pending.pop_front();
                    streamLock.unlock();
                    if (!sink.write(wire.data(), wire.size()))
                        return false;
                    streamLock.lock();
                }
                if (stream->drop)
                    return false;
                if (stream->end || m_stopping)
                    sink.done();
                return true;
            },
            [this, stream](bool) {
                std::lock_guard guard(m_mutex);
                std::erase(m_streams, stream);
            });
    }, operation("RTDB_GET"));

    router.put(R"(/rtdb/(.*)\.json)", [this, authorize](Exchange& ex) {
        std::vector<std::string> path;
        int delay = 0;
        {
            std::lock_guard lock(m_mutex);
            if (!authorize(ex, path))
                return;
            delay = m_delayWritesMs;
        }
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(delay, 10000)));
        const Json value = Json::parse(ex.request.body, nullptr, false);
        if (value.is_discarded())
            return ex.json(400, {{"error", "Invalid data; couldn't parse JSON object, array, or value."}});
        std::lock_guard lock(m_mutex);
        if (m_failWrites > 0) {
            --m_failWrites;
            return ex.json(m_failStatus, {{"error", "sandbox write failure"}});
        }
        write(path, value);
        ex.json(200, value);
    }, operation("RTDB_PUT"));

    router.del(R"(/rtdb/(.*)\.json)", [this, authorize](Exchange& ex) {
        std::vector<std::string> path;
        std::lock_guard lock(m_mutex);
        if (!authorize(ex, path))
            return;
        write(path, nullptr);
        ex.json(200, nullptr);
    }, operation("RTDB_DELETE"));

    // -- control -------------------------------------------------------------------------------------

    router.get("/__sandbox/rtdb", [this](Exchange& ex) {
        auto path = splitPath(ex.request.get_param_value("path"));
        if (!path)
            return ex.json(400, {{"error", "invalid path"}});
        std::lock_guard lock(m_mutex);
        ex.json(200, valueAt(*path));
    }, kControl);

    router.post("/__sandbox/rtdb", [this](Exchange& ex) {
        const Json body = Json::parse(ex.request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("path") || !body["path"].is_string()
            || !body.contains("value"))
            return ex.json(400, {{"error", "expected {\"path\": text, \"value\": any}"}});
        auto path = splitPath(body["path"].get<std::string>());
        if (!path)
            return ex.json(400, {{"error", "invalid path"}});
        std::lock_guard lock(m_mutex);
        write(*path, body["value"]);
        ex.json(200, valueAt(*path));
    }, kControl);

    router.post("/__sandbox/rtdb/hooks", [this](Exchange& ex) {
        const Json body = Json::parse(ex.request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return ex.json(400, {{"error", "expected an object"}});
        std::lock_guard lock(m_mutex);
        for (const auto& [key, value] : body.items()) {
            if (key == "event" && value.is_string()) {
                const std::string event = value.get<std::string>();
                if (event == "cancel")
                    broadcast(eventWire("cancel", "Permission denied"), true, false);
                else if (event == "auth_revoked") {
                    m_idTokens.clear(); // the old ID tokens stop working, as when they expire
                    broadcast(eventWire("auth_revoked", "credential is no longer valid"), true, false);
                } else if (event == "keep-alive")
                    broadcast(eventWire("keep-alive", nullptr), false, false);
                else if (event == "drop")
                    broadcast("event: put\ndata: {\"pa", false, true);
                else if (event == "end")
                    broadcast({}, true, false);
                else
                    return ex.json(400, {{"error", "unknown event " + event}});
            } else if (value.is_number_integer()) {
                const int n = value.get<int>();
                if (key == "failWrites")
                    m_failWrites = n;
                else if (key == "failStatus")
                    m_failStatus = n;
                else if (key == "delayWritesMs")
                    m_delayWritesMs = n;
                else if (key == "rejectSignIns")
                    m_rejectSignIns = n;
                else if (key == "redirectStreams")
                    m_redirectStreams = n;
                else
                    return ex.json(400, {{"error", "unknown hook " + key}});
            } else {
                return ex.json(400, {{"error", "unknown hook " + key}});
            }
        }
        ex.json(200, {{"ok", true}});
    }, kControl);

    router.get("/__sandbox/rtdb/streams", [this](Exchange& ex) {
        std::lock_guard lock(m_mutex);
        ex.json(200, {{"open", m_streams.size()}, {"opened", m_streamsOpened}});
    }, kControl);

    router.del("/__sandbox/rtdb", [this](Exchange& ex) {
        std::lock_guard lock(m_mutex);
        reset();
        ex.json(200, {{"ok", true}});
    }, kControl);
}

} // namespace molvan::sandbox
