#pragma once

#include "core/Module.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace molvan::sandbox {

// The analytics logger endpoint and what it has received.
//
//   POST   /kelvorstad/logger/api/logger   one upload of the checkout's analytics queue
//   GET    /__sandbox/logger               {"batches": [...], "events": [...]} in arrival order
//   DELETE /__sandbox/logger               forget them (so does POST /__sandbox/reset)
//
// An upload is a JSON object (Content-Type application/json) in one of two shapes:
//   {"batchId": "<id>", "context": {<text members>}, "events": [<entry>, ...]}
//   {"context": {<text members>}, "lgq": {"merchantId", "checkoutToken", "universalLink", "jsSession", "timestamp"}}
// An entry is a tracking entry ("type" "de", "cl", "im", "tr" or "err", with "t", "file", "function",
// "line", a "name" unless it is an error entry, an "errorType" when it is, and the optional texts of its
// kind) or a page event ("type" "vtra" with "level", "event", "timestamp", "payload" {"from", "to"}, "t").
// Anything else is refused with 400 and a GraphQL-style "errors" list naming each problem (also noted
// under "problems" in the request log); an accepted upload is answered 200 {"ok": true, ...}.
//
// The route is recorded, so faults apply as on /graphql: {"path": "/kelvorstad/logger/api/logger",
// "status": 500} or {"drop": true}; a faulted upload is not counted as received. The fault operation of
// an upload is "events" or "lgq" after its shape.
//
// Received batches are kept as the client sent them, with nothing added from the request (no header is
// kept here): the client redacts, the sandbox never shows more than it was given. A batch whose batchId
// came before is kept again with "duplicate": true, so a test sees any batch sent twice.
class LoggerModule final : public Module {
public:
    static constexpr const char* path = "/kelvorstad/logger/api/logger";

    LoggerModule();

    [[nodiscard]] std::string name() const override { return "logger"; }
    void registerRoutes(Router& router) override;

    // What is wrong with an upload body, one text per problem; empty when it has the chosen shape.
    [[nodiscard]] static std::vector<std::string> problemsOf(const Json& body);
    // The fault operation of an upload body: "events", "lgq" or empty.
    [[nodiscard]] static std::string operationOf(const std::string& body);

private:
    struct Store {
        mutable std::mutex mutex;
        std::vector<Json> batches;
        std::set<std::string> batchIds;
    };
    // Everything received, as GET /__sandbox/logger answers.
    [[nodiscard]] static Json receivedOf(const Store& store);

    std::shared_ptr<Store> m_store;
};

} // namespace molvan::sandbox
