#include "graphql/GraphqlModule.h"

#include "graphql/Answers.h"
#include "images/ImagesModule.h"

#include <regex>
#include <set>

namespace molvan::sandbox {

namespace {

const std::string kStatePoll = "GET_USER_AND_CHECKOUT_SESSION/state";

std::string operationName(const std::string& document)
{
    static const std::regex header(R"(^\s*(query|mutation)\s+([A-Za-z_][A-Za-z0-9_]*))");
    std::smatch m;
    if (std::regex_search(document, m, header))
        return m[2];
    return {};
}

struct Declared {
    std::string name;
    bool required = false;
};

// The variable declarations between the operation name's parentheses.
std::vector<Declared> declaredVariables(const std::string& document)
{
    std::vector<Declared> out;
    auto open = document.find('(');
    auto brace = document.find('{');
    if (open == std::string::npos || (brace != std::string::npos && open > brace))
        return out;
    auto close = document.find(')', open);
    const std::string list = document.substr(open + 1, close - open - 1);
    static const std::regex decl(R"(\$([A-Za-z_][A-Za-z0-9_]*)\s*:\s*([A-Za-z_][A-Za-z0-9_]*)(!?))");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), decl); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1], (*it)[3] == "!"});
    return out;
}

enum class Expect { exactly, nonEmpty, present };

void checkHeader(const Exchange& ex, const std::string& name, Expect expect, const std::string& value,
    std::vector<std::string>& problems)
{
    auto values = ex.headerValues(name);
    if (values.empty()) {
        problems.push_back("missing header " + name);
        return;
    }
    if (values.size() > 1) {
        problems.push_back("header " + name + " sent " + std::to_string(values.size()) + " times");
        return;
    }
    if (expect == Expect::exactly && values.front() != value)
        problems.push_back("header " + name + " must be \"" + value + "\"");
    if (expect == Expect::nonEmpty && values.front().empty())
        problems.push_back("header " + name + " must not be empty");
}

Json errors(const std::vector<std::string>& problems)
{
    Json list = Json::array();
    for (const std::string& p : problems)
        list.push_back({{"message", p}});
    return {{"errors", list}};
}

const std::map<std::string, std::vector<std::string>>& requiredVariables()
{
    static const std::map<std::string, std::vector<std::string>> table {
        {"GET_USER_AND_CHECKOUT_SESSION", {"token"}},
        {"UPDATE_CURRENCY_CONVERSION", {"token", "conversionType"}},
        {"UpdateClientConfig", {"token"}},
        {"UPGRADE_LOW_SCOPED_ACCESS_TOKEN", {"token", "buyerAccessToken", "merchantLSAT"}},
        {"GetFireBaseSessionToken", {"sessionUID"}},
        {"callmobilesdkeligibility",
            {"token", "buyerAccessToken", "nativeAppVersion", "fundingSource", "currency", "buttonSessionID", "os"}},
        {"APPROVE_PAYMENT", {"token", "selectedPlanId"}},
    };
    return table;
}

} // namespace

std::string GraphqlModule::operationLabel(const std::string& body)
{
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("query") || !json["query"].is_string())
        return {};
    const std::string document = json["query"].get<std::string>();
    std::string name = operationName(document);
    // The poll carries the payload's operation name; only its selection tells it apart.
    if (name == "GET_USER_AND_CHECKOUT_SESSION" && document.find("fundingOptions") == std::string::npos)
        return kStatePoll;
    return name;
}

void GraphqlModule::registerRoutes(Router& router)
{
    RouteOptions options;
    options.operationOf = [](const httplib::Request& req) { return operationLabel(req.body); };
    router.post("/graphql", [](Exchange& ex) {
        std::vector<std::string> problems;
        Json body = Json::parse(ex.request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            problems.push_back("the body is not a JSON object");
        } else {
            if (!body.contains("query") || !body["query"].is_string())
                problems.push_back("\"query\" must be a text");
            if (!body.contains("variables") || !body["variables"].is_object())
                problems.push_back("\"variables\" must be an object");
            else
                for (const auto& [name, value] : body["variables"].items())
                    if (!value.is_string())
                        problems.push_back("variable " + name + " must be a text");
            for (const auto& [name, value] : body.items())
                if (name != "query" && name != "variables")
                    problems.push_back("unexpected body member \"" + name + "\"");
        }

        const std::string document = problems.empty() ? body["query"].get<std::string>() : std::string();
        const std::string operation = problems.empty() ? operationName(document) : std::string();
        std::map<std::string, std::string> variables;
        if (problems.empty()) {
            for (const auto& [name, value] : body["variables"].items())
                variables[name] = value.get<std::string>();
            auto required = requiredVariables().find(operation);
            if (required == requiredVariables().end()) {
                problems.push_back("unknown operation \"" + operation + "\"");
            } else {
                const auto declared = declaredVariables(document);
                std::set<std::string> declaredNames;
                for (const Declared& d : declared) {
                    declaredNames.insert(d.name);
                    if (d.required && !variables.contains(d.name))
                        problems.push_back("variable $" + d.name + " is declared non-null but not given");
                }
                for (const auto& [name, value] : variables)
                    if (!declaredNames.contains(name))
                        problems.push_back("variable " + name + " is not declared by the document");
                for (const std::string& name : required->second)
                    if (!variables.contains(name))
                        problems.push_back("operation " + operation + " needs the variable " + name);
            }
        }

        // The seven headers every operation must carry.
        checkHeader(ex, "Accept", Expect::exactly, "application/json", problems);
        checkHeader(ex, "Content-Type", Expect::exactly, "application/json", problems);
        checkHeader(ex, "x-app-name", Expect::exactly, "molvancheckout-ios", problems);
        checkHeader(ex, "x-app-version", Expect::nonEmpty, {}, problems);
        checkHeader(ex, "Origin", Expect::nonEmpty, {}, problems);
        // The realtime session token is asked for with an empty client ID, as the startup step does.
        checkHeader(ex, "molvan-client-context",
            operation == "GetFireBaseSessionToken" ? Expect::present : Expect::nonEmpty, {}, problems);
        // The client-configuration mutation and the realtime session token go out before the buyer is
        // known (the startup list runs them before "Authenticate"): their token header is there, but empty.
        const bool beforeBuyer = operation == "UpdateClientConfig" || operation == "GetFireBaseSessionToken";
        checkHeader(ex, "x-molvan-internal-euat", beforeBuyer ? Expect::present : Expect::nonEmpty, {}, problems);
        if (operation == "APPROVE_PAYMENT" && problems.empty()) {
            auto context = ex.headerValues("molvan-client-context");
            if (context.front() != variables["token"])
                problems.push_back("APPROVE_PAYMENT carries the pay token in molvan-client-context");
        }

        if (!problems.empty()) {
            Json list = Json::array();
            for (const std::string& p : problems)
                list.push_back(p);
            ex.note("problems", list);
            ex.json(400, errors(problems));
            return;
        }
        const auto accessToken = ex.headerValues("x-molvan-internal-euat");
        const Answer answer = answerOperation(ex.state, operationLabel(ex.request.body), variables,
            accessToken.empty() ? std::string() : accessToken.front());
        ex.note("fixture", answer.fixture);
        ex.json(answer.status, answer.body);
        // Picture addresses of the fixtures point back at this sandbox, wherever it listens.
        const std::string host = ex.request.get_header_value("Host");
        if (!host.empty() && ex.response.body.find(ImagesModule::placeholder) != std::string::npos) {
            std::string rewritten = ex.response.body;
            const std::string placeholder = ImagesModule::placeholder;
            for (std::size_t at = rewritten.find(placeholder); at != std::string::npos; at = rewritten.find(placeholder, at))
                rewritten.replace(at, placeholder.size(), "http://" + host);
            ex.response.set_content(rewritten, "application/json");
        }
    }, options);
}

} // namespace molvan::sandbox
