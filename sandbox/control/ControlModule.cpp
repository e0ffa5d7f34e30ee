#include "control/ControlModule.h"

namespace molvan::sandbox {

namespace {

const RouteOptions kControl { .recorded = false, .operationOf = {} };

Json error(const std::string& message)
{
    return {{"errors", Json::array({{{"message", message}}})}};
}

Json checkoutJson(const std::string& token, const CheckoutRecord& record)
{
    Json j = Json::object();
    j["token"] = token;
    j["fixture"] = record.fixture;
    j["state"] = record.state;
    j["conversionType"] = record.conversionType ? Json(*record.conversionType) : Json();
    j["approval"] = record.approval;
    return j;
}

} // namespace

void ControlModule::registerRoutes(Router& router)
{
    router.get("/__sandbox/health", [](Exchange& ex) {
        ex.json(200, {{"ok", true}, {"fixture", ex.state.defaultFixture()}});
    }, kControl);

    router.get("/__sandbox/requests", [](Exchange& ex) {
        const std::string path = ex.request.get_param_value("path");
        const std::string operation = ex.request.get_param_value("operation");
        Json out = Json::array();
        for (const Json& entry : ex.state.requests()) {
            if (!path.empty() && entry["path"] != path)
                continue;
            if (!operation.empty() && entry["operation"] != operation)
                continue;
            out.push_back(entry);
        }
        ex.json(200, out);
    }, kControl);
    router.del("/__sandbox/requests", [](Exchange& ex) {
        ex.state.clearRequests();
        ex.json(200, {{"ok", true}});
    }, kControl);

    router.get("/__sandbox/faults", [](Exchange& ex) { ex.json(200, ex.state.faults()); }, kControl);
    router.post("/__sandbox/faults", [](Exchange& ex) {
        Json body = Json::parse(ex.request.body, nullptr, false);
        if (body.is_discarded())
            return ex.json(400, error("the body is not JSON"));
        Json list = body.is_array() ? body : Json::array({body});
        std::vector<Fault> faults;
        for (const Json& item : list) {
            std::string problem;
            auto fault = Fault::fromJson(item, problem);
            if (!fault)
                return ex.json(400, error(problem));
            faults.push_back(*fault);
        }
        for (Fault& f : faults)
            ex.state.addFault(std::move(f));
        ex.json(200, ex.state.faults());
    }, kControl);
    router.del("/__sandbox/faults", [](Exchange& ex) {
        ex.state.clearFaults();
        ex.json(200, {{"ok", true}});
    }, kControl);

    router.get("/__sandbox/fixtures", [](Exchange& ex) {
        Json list = Json::array();
        for (const std::string& name : ex.state.fixtures().names())
            list.push_back({{"name", name}, {"description", ex.state.fixtures().find(name)->description}});
        ex.json(200, {{"default", ex.state.defaultFixture()}, {"fixtures", list}});
    }, kControl);
    router.post("/__sandbox/fixture", [](Exchange& ex) {
        Json body = Json::parse(ex.request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string())
            return ex.json(400, error("expected {\"name\": \"<fixture>\"}"));
        if (!ex.state.setDefaultFixture(body["name"].get<std::string>()))
            return ex.json(404, error("no fixture named " + body["name"].get<std::string>()));
        ex.json(200, {{"default", ex.state.defaultFixture()}});
    }, kControl);

    router.get(R"(/__sandbox/checkouts/([^/]+))", [](Exchange& ex) {
        const std::string token = ex.request.matches[1];
        ex.json(200, checkoutJson(token, ex.state.checkout(token)));
    }, kControl);
    router.post(R"(/__sandbox/checkouts/([^/]+))", [](Exchange& ex) {
        const std::string token = ex.request.matches[1];
        Json body = Json::parse(ex.request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("state") || !body["state"].is_string())
            return ex.json(400, error("expected {\"state\": \"PAYABLE\" or \"APPROVED\"}"));
        const std::string state = body["state"].get<std::string>();
        if (state != "PAYABLE" && state != "APPROVED")
            return ex.json(400, error("unknown checkout state " + state));
        ex.state.updateCheckout(token, [&](CheckoutRecord& r) { r.state = state; });
        ex.json(200, checkoutJson(token, ex.state.checkout(token)));
    }, kControl);

    router.post("/__sandbox/reset", [](Exchange& ex) {
        ex.state.reset();
        ex.json(200, {{"ok", true}});
    }, kControl);
}

} // namespace molvan::sandbox
