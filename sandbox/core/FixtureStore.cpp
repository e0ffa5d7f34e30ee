#include "core/FixtureStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace molvan::sandbox {

namespace {

// A file's JSON, or a discarded value when it is not JSON.
Json parseJsonFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

void addString(std::vector<std::string>& out, const Json& object, const char* key)
{
    if (object.is_object() && object.contains(key) && object[key].is_string()) {
        auto value = object[key].get<std::string>();
        if (std::find(out.begin(), out.end(), value) == out.end())
            out.push_back(std::move(value));
    }
}

const Json& session(const Json& payload)
{
    static const Json none = Json::object();
    if (!payload.contains("data") || !payload["data"].is_object())
        return none;
    const Json& data = payload["data"];
    if (!data.contains("checkoutSession") || !data["checkoutSession"].is_object())
        return none;
    return data["checkoutSession"];
}

} // namespace

std::vector<std::string> Fixture::planIds() const
{
    std::vector<std::string> ids;
    const Json& s = session(payload);
    if (!s.contains("fundingOptions") || !s["fundingOptions"].is_array())
        return ids;
    for (const Json& option : s["fundingOptions"]) {
        if (!option.is_object())
            continue;
        if (option.contains("allPlans") && option["allPlans"].is_array())
            for (const Json& plan : option["allPlans"])
                addString(ids, plan, "id");
        if (option.contains("plans") && option["plans"].is_object()) {
            const Json& plans = option["plans"];
            if (plans.contains("soloPlan"))
                addString(ids, plans["soloPlan"], "id");
            if (plans.contains("splitPlans") && plans["splitPlans"].is_array())
                for (const Json& plan : plans["splitPlans"])
                    addString(ids, plan, "id");
        }
    }
    return ids;
}

std::vector<std::string> Fixture::addressIds() const
{
    std::vector<std::string> ids;
    const Json& s = session(payload);
    if (s.contains("shippingAddresses") && s["shippingAddresses"].is_array())
        for (const Json& address : s["shippingAddresses"])
            addString(ids, address, "addressId");
    return ids;
}

bool FixtureStore::load(const std::string& folder, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "fixture folder not found: " + folder;
        return false;
    }
    std::map<std::string, Fixture> loaded;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        Json json = parseJsonFile(entry.path());
        if (json.is_discarded() || !json.is_object() || !json.contains("data")) {
            error = "fixture is not a GraphQL answer object: " + entry.path().string();
            return false;
        }
        Fixture f;
        f.name = entry.path().stem().string();
        if (json.contains("sandbox")) {
            f.hints = json["sandbox"];
            json.erase("sandbox");
        }
        if (!f.hints.is_object())
            f.hints = Json::object();
        f.description = f.hints.value("description", std::string());
        f.payload = std::move(json);
        loaded.emplace(f.name, std::move(f));
    }
    if (ec) {
        error = "cannot read fixture folder " + folder + ": " + ec.message();
        return false;
    }
    std::map<std::string, Json> buyers;
    const fs::path buyerFolder = fs::path(folder) / "buyers";
    if (fs::is_directory(buyerFolder, ec)) {
        for (const auto& entry : fs::directory_iterator(buyerFolder, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            Json json = parseJsonFile(entry.path());
            if (json.is_discarded() || !json.is_object()) {
                error = "buyer is not a JSON object: " + entry.path().string();
                return false;
            }
            buyers.emplace(entry.path().stem().string(), std::move(json));
        }
        if (ec) {
            error = "cannot read buyer folder " + buyerFolder.string() + ": " + ec.message();
            return false;
        }
    }
    m_fixtures = std::move(loaded);
    m_buyers = std::move(buyers);
    return true;
}

const Json* FixtureStore::buyer(const std::string& name) const
{
    auto it = m_buyers.find(name);
    return it == m_buyers.end() ? nullptr : &it->second;
}

const Fixture* FixtureStore::find(const std::string& name) const
{
    auto it = m_fixtures.find(name);
    return it == m_fixtures.end() ? nullptr : &it->second;
}

std::vector<std::string> FixtureStore::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, fixture] : m_fixtures)
        out.push_back(name);
    return out;
}

} // namespace molvan::sandbox
