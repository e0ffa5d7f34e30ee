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

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF):
// what a JSON text may hold.
bool isUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int more = 0;
        unsigned int min = 0;
        unsigned int code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, min = 0x80, code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, min = 0x800, code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, min = 0x10000, code = lead & 0x07u;
        } else {
            return false;
        }
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3Fu);
        }
        p += more;
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

Json loggedBody(const std::string& bytes, const std::string& contentType)
{
    if (isUtf8(bytes))
        return bytes;
    // A picture, or any body that is no text, cannot go into the log's JSON as it is: the log keeps what
    // it was instead, and stays readable whatever was sent or served.
    return {{"size", bytes.size()}, {"contentType", contentType}};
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
    entry["body"] = loggedBody(req.body, req.get_header_value("Content-Type"));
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
                // Note it before the socket goes: the client may read the log the moment it sees the drop.
                ex.note("dropped", true);
                if (!dropConnection(req, req.local_port))
                    ex.note("dropped", false);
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
            entry["response"] = loggedBody(res.body, res.get_header_value("Content-Type"));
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
