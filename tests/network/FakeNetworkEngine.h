#pragma once

#include "network/NetworkEngine.h"

#include <vector>

namespace molvan::test {

// An engine that records the requests handed to it and answers them when the test says so. Installed
// while it lives.
class FakeNetworkEngine final : public NetworkEngine {
public:
    struct Request {
        std::string what; // "payload", "finish", "conversion"
        std::vector<std::optional<std::string>> values;
        Outcome outcome;
    };

    static std::shared_ptr<FakeNetworkEngine> install()
    {
        auto engine = std::shared_ptr<FakeNetworkEngine>(new FakeNetworkEngine());
        NetworkEngine::install(engine);
        return engine;
    }
    ~FakeNetworkEngine() override = default;

    Session session() const override { return sessionValues; }
    NetworkOperationTable networkOperations() const override { return table; }
    void fetchPayload(const std::string& accessToken, const std::string& payToken, Outcome outcome) override
    {
        requests.push_back({"payload", {accessToken, payToken}, std::move(outcome)});
    }
    void finishCheckout(const std::string& accessToken, const std::string& payToken, const std::string& planId,
        const std::optional<std::string>& addressId, const std::optional<std::string>& fundingOptionId, Outcome outcome) override
    {
        requests.push_back({"finish", {accessToken, payToken, planId, addressId, fundingOptionId}, std::move(outcome)});
    }
    void setCurrencyConversion(const std::string& accessToken, const std::string& payToken, const std::string& conversionType,
        Outcome outcome) override
    {
        requests.push_back({"conversion", {accessToken, payToken, conversionType}, std::move(outcome)});
    }
    void shutdown() override { ++shutdowns; }

    static Session validSession()
    {
        Session s;
        s.hasConfig = true;
        s.clientID = "client-1";
        s.payToken = "EC-1";
        s.authToken = "access-1";
        s.hasSelectedPlan = true;
        s.selectedPlanId = "PLAN-1";
        return s;
    }

    Session sessionValues = validSession();
    NetworkOperationTable table;
    std::vector<Request> requests;
    int shutdowns = 0;

private:
    FakeNetworkEngine() = default;
};

// Puts no engine back when the test ends.
struct EngineGuard {
    ~EngineGuard() { NetworkEngine::install(nullptr); }
};

} // namespace molvan::test
