#pragma once

#include "core/Json.h"
#include "core/SandboxState.h"

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>

namespace molvan::sandbox {

// One request as a route handler sees it: the request, the response to fill, the shared state and the
// request's entry in the request log.
class Exchange {
public:
    Exchange(const httplib::Request& request, httplib::Response& response, SandboxState& state,
        std::optional<std::size_t> recordIndex, RawHeadCapture::HeaderList headers)
        : request(request)
        , response(response)
        , state(state)
        , m_recordIndex(recordIndex)
        , m_headers(std::move(headers))
    {
    }

    const httplib::Request& request;
    httplib::Response& response;
    SandboxState& state;

    // The request's header fields as the client sent them: names in their case, in order, empty values
    // kept (the parsed request has no empty ones).
    [[nodiscard]] const RawHeadCapture::HeaderList& headers() const { return m_headers; }
    // The values of a header, its name matched ignoring case as HTTP does.
    [[nodiscard]] std::vector<std::string> headerValues(const std::string& name) const;

    // Adds a member to this request's log entry (no-op on unrecorded routes), e.g. the problems found.
    void note(const std::string& key, Json value);
    // Answers with a JSON body.
    void json(int status, const Json& body);

private:
    std::optional<std::size_t> m_recordIndex;
    RawHeadCapture::HeaderList m_headers;
};

using Handler = std::function<void(Exchange&)>;

struct RouteOptions {
    // Recorded routes are logged, get a "Molvan-Debug-Id" and take part in fault injection. The control
    // routes of the sandbox itself are not recorded.
    bool recorded = true;
    // Names the operation of a request (for the log and for matching faults), e.g. the GraphQL
    // operation name. Empty when absent.
    std::function<std::string(const httplib::Request&)> operationOf;
};

// The one way modules add routes. Every recorded route gets the same treatment: the request is logged
// as received (header names in their own letter case), a matching fault is applied, and the answer
// carries a fresh debug ID.
//
//   void MyModule::registerRoutes(Router& router)
//   {
//       router.post("/kelvorstad/logger/api/logger", [](Exchange& ex) { ex.json(200, Json::object()); });
//   }
class Router {
public:
    Router(httplib::Server& server, SandboxState& state)
        : m_server(server)
        , m_state(state)
    {
    }

    void get(const std::string& pattern, Handler handler, RouteOptions options = {});
    void post(const std::string& pattern, Handler handler, RouteOptions options = {});
    void put(const std::string& pattern, Handler handler, RouteOptions options = {});
    void patch(const std::string& pattern, Handler handler, RouteOptions options = {});
    void del(const std::string& pattern, Handler handler, RouteOptions options = {});

    [[nodiscard]] SandboxState& state() { return m_state; }

private:
    [[nodiscard]] httplib::Server::Handler wrap(Handler handler, RouteOptions options);

    httplib::Server& m_server;
    SandboxState& m_state;
};

// Closes the connection a request came on without sending anything (the "drop" fault).
bool dropConnection(const httplib::Request& request, int serverPort);

} // namespace molvan::sandbox
