#include "core/Router.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace molvan::sandbox {

void Exchange::note(const std::string& key, Json value)
{
    if (m_recordIndex)
        state.amendRecord(*m_recordIndex, [&](Json& entry) { entry[key] = std::move(value); });
}

std::vector<std::string> Exchange::headerValues(const std::string& name) const
{
    std::vector<std::string> values;
    for (const auto& [field, value] : m_headers)
        if (field.size() == name.size()
            && std::equal(field.begin(), field.end(), name.begin(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
            values.push_back(value);
    return values;
}

void Exchange::json(int status, const Json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

namespace {

// The header fields as sent when the raw head was read, else as parsed (empty values lost).
RawHeadCapture::HeaderList headersOf(const httplib::Request& req, SandboxState& state)
{
    if (auto head = state.rawHeads().take(req.remote_port))
        return RawHeadCapture::headerLines(*head);
    RawHeadCapture::HeaderList parsed;
    for (const auto& [name, value] : req.headers)
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            parsed.emplace_back(name, value);
    return parsed;
}

Json logEntry(const httplib::Request& req, const std::string& operation, const RawHeadCapture::HeaderList& fields)
{
    Json entry = Json::object();
    entry["method"] = req.method;
    entry["path"] = req.path;
    Json params = Json::object();
    for (const auto& [name, value] : req.params)
        params[name] = value;
    entry["params"] = params;
    // Header names exactly as the client spelt them, in the order sent.
    Json headers = Json::array();
    for (const auto& [name, value] : fields)
        headers.push_back(Json::array({name, value}));
    entry["headers"] = headers;
    entry["body"] = req.body;
    Json parsed = Json::parse(req.body, nullptr, false);
    entry["json"] = parsed.is_discarded() ? Json() : parsed;
    entry["operation"] = operation;
    return entry;
}

} // namespace

bool dropConnection(const httplib::Request& request, int serverPort)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage peer {};
        sockaddr_storage local {};
        socklen_t peerLen = sizeof(peer);
        socklen_t localLen = sizeof(local);
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0)
            continue;
        auto portOf = [](const sockaddr_storage& a) {
            if (a.ss_family == AF_INET)
                return int(ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port));
            if (a.ss_family == AF_INET6)
                return int(ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port));
            return -1;
        };
        // The server's side of the connection: our port locally, the client's port at the far end.
        if (portOf(local) == serverPort && portOf(peer) == request.remote_port) {
            ::shutdown(fd, SHUT_RDWR);
            return true;
        }
    }
    return false;
}

httplib::Server::Handler Router::wrap(Handler handler, RouteOptions options)
{
    // The router is gone once the routes are registered; the handlers keep only the shared state.
    return [&state = m_state, handler = std::move(handler), options = std::move(options)](
               const httplib::Request& req, httplib::Response& res) {
        RawHeadCapture::HeaderList fields = headersOf(req, state);
        if (!options.recorded) {
            Exchange ex(req, res, state, std::nullopt, std::move(fields));
            handler(ex);
            return;
        }
        const std::string operation = options.operationOf ? options.operationOf(req) : std::string();
        const std::size_t index = state.record(logEntry(req, operation, fields));
        Exchange ex(req, res, state, index, std::move(fields));
        const std::optional<Fault> fault = state.takeFault(req.path, operation);
        if (fault) {
            ex.note("fault", fault->toJson());
            if (fault->delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            if (fault->drop) {
                ex.note("dropped", dropConnection(req, req.local_port));
                res.status = 500;
                return;
            }
        }

        if (fault && fault->emptyBody) {
            res.status = fault->status.value_or(200);
            res.set_content("", "application/json");
        } else if (fault && fault->malformed) {
            res.status = fault->status.value_or(200);
            res.set_content(R"({"data": {"checkoutSession": {"cart": [)", "application/json");
        } else if (fault && (fault->status || fault->body)) {
            res.status = fault->status.value_or(200);
            Json error = {{"errors", Json::array({{{"message", "sandbox fault: HTTP " + std::to_string(res.status)}}})}};
            res.set_content(fault->body.value_or(error.dump()), "application/json");
        } else {
            handler(ex);
        }

        std::string debugId;
        if (!fault || !fault->omitDebugId) {
            debugId = "sbx-debug-" + std::to_string(state.nextSerial());
            res.set_header("Molvan-Debug-Id", debugId);
        }
        state.amendRecord(index, [&](Json& entry) {
            entry["status"] = res.status;
            entry["debugId"] = debugId.empty() ? Json() : Json(debugId);
            entry["response"] = res.body;
        });
    };
}

void Router::get(const std::string& pattern, Handler handler, RouteOptions options)
{
    m_server.Get(pattern, wrap(std::move(handler), std::move(options)));
}

void Router::post(const std::string& pattern, Handler handler, RouteOptions options)
{
    m_server.Post(pattern, wrap(std::move(handler), std::move(options)));
}

void Router::put(const std::string& pattern, Handler handler, RouteOptions options)
{
    m_server.Put(pattern, wrap(std::move(handler), std::move(options)));
}

void Router::patch(const std::string& pattern, Handler handler, RouteOptions options)
{
    m_server.Patch(pattern, wrap(std::move(handler), std::move(options)));
}

void Router::del(const std::string& pattern, Handler handler, RouteOptions options)
{
    m_server.Delete(pattern, wrap(std::move(handler), std::move(options)));
}

} // namespace molvan::sandbox
