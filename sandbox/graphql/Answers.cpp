#include "graphql/Answers.h"

#include <algorithm>

namespace molvan::sandbox {

namespace {

Json extensions(SandboxState& state)
{
    return {{"correlationId", "sbx-corr-" + std::to_string(state.nextSerial())}};
}

Json graphqlError(const std::string& message, Json data)
{
    return {{"errors", Json::array({{{"message", message}}})}, {"data", std::move(data)}};
}

std::string valueOr(const std::map<std::string, std::string>& vars, const std::string& key)
{
    auto it = vars.find(key);
    return it == vars.end() ? std::string() : it->second;
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Lays `patch` over `base`, member by member, objects recursively.
void overlay(Json& base, const Json& patch)
{
    if (!patch.is_object() || !base.is_object()) {
        base = patch;
        return;
    }
    for (const auto& [key, value] : patch.items()) {
        if (base.contains(key) && base[key].is_object() && value.is_object())
            overlay(base[key], value);
        else
            base[key] = value;
    }
}

Answer approvePayment(SandboxState& state, const Fixture& fixture, const std::map<std::string, std::string>& vars,
    const Json* buyer)
{
    const std::string token = valueOr(vars, "token");
    const std::string plan = valueOr(vars, "selectedPlanId");
    if (!contains(fixture.planIds(), plan))
        return {200, graphqlError("selectedPlanId " + plan + " is not a plan of this checkout", {{"approvePayment", nullptr}}),
            fixture.name};
    if (vars.contains("selectedAddressId") && !contains(fixture.addressIds(), vars.at("selectedAddressId")))
        return {200,
            graphqlError("selectedAddressId " + vars.at("selectedAddressId") + " is not an address of this checkout",
                {{"approvePayment", nullptr}}),
            fixture.name};

    const Json& session = fixture.payload["data"]["checkoutSession"];
    const Json cart = session.value("cart", Json::object());
    const Json user = buyer ? *buyer : fixture.payload["data"].value("user", Json::object());
    const bool billingAgreement = session.contains("flags") && session["flags"].is_object()
        && session["flags"].value("isBillingAgreement", false);

    Json approved = Json::object();
    approved["state"] = "APPROVED";
    approved["cart"] = {
        {"paymentId", "PAYID-SBX-" + std::to_string(state.nextSerial())},
        {"billingToken", billingAgreement ? Json("BA-SBX-" + std::to_string(state.nextSerial())) : Json()},
        {"cartId", cart.value("cartId", token)},
        {"returnUrl", cart.value("returnUrl", Json {{"href", "https://merchant.example/return"}})},
    };
    approved["buyer"] = {{"userId", user.value("userId", std::string("SBXBUYER1"))}};
    if (fixture.hints.contains("approvePayment"))
        overlay(approved, fixture.hints["approvePayment"]);

    Json data = {{"approvePayment", approved}};
    if (vars.contains("conversionType"))
        data["updateCurrencyConversionType"] = {{"state", "APPROVED"}};

    Json variables = Json::object();
    for (const auto& [k, v] : vars)
        variables[k] = v;
    state.updateCheckout(token, [&](CheckoutRecord& r) {
        r.state = "APPROVED";
        r.approval = variables;
        if (vars.contains("conversionType"))
            r.conversionType = vars.at("conversionType");
    });
    return {200, {{"data", data}, {"extensions", extensions(state)}}, fixture.name};
}

} // namespace

Answer answerOperation(SandboxState& state, const std::string& label, const std::map<std::string, std::string>& vars,
    const std::string& accessToken)
{
    const std::string token = valueOr(vars, "token");
    const Fixture& fixture = state.fixtureFor(token);
    const Json* buyer = state.buyerFor(accessToken);

    if (label == "GET_USER_AND_CHECKOUT_SESSION") {
        (void)state.checkout(token);
        if (!buyer)
            return {200, fixture.payload, fixture.name};
        Json payload = fixture.payload;
        payload["data"]["user"] = *buyer;
        return {200, std::move(payload), fixture.name};
    }
    if (label == "GET_USER_AND_CHECKOUT_SESSION/state") {
        const CheckoutRecord record = state.checkout(token);
        return {200,
            {{"data", {{"checkoutSession", {{"state", record.state}}}}}, {"extensions", extensions(state)}},
            fixture.name};
    }
    if (label == "UPDATE_CURRENCY_CONVERSION") {
        const std::string type = valueOr(vars, "conversionType");
        if (type != "MOLVAN" && type != "VENDOR")
            return {200, graphqlError("conversionType must be MOLVAN or VENDOR", nullptr), fixture.name};
        state.updateCheckout(token, [&](CheckoutRecord& r) { r.conversionType = type; });
        return {200,
            {{"data", {{"updateCurrencyConversionType", {{"state", state.checkout(token).state}}}}},
                {"extensions", extensions(state)}},
            fixture.name};
    }
    if (label == "UpdateClientConfig")
        return {200, {{"data", {{"updateClientConfig", "NATIVE"}}}, {"extensions", extensions(state)}}, fixture.name};
    if (label == "UPGRADE_LOW_SCOPED_ACCESS_TOKEN")
        return {200, {{"data", {{"upgradeLowScopeAccessToken", true}}}, {"extensions", extensions(state)}},
            fixture.name};
    if (label == "GetFireBaseSessionToken") {
        const std::string uid = valueOr(vars, "sessionUID");
        return {200,
            {{"data", {{"firebase", {{"auth", {{"sessionToken", "sbx-session-token-" + uid}}}}}}},
                {"extensions", extensions(state)}},
            fixture.name};
    }
    if (label == "callmobilesdkeligibility") {
        Json molvan = {{"eligibility", true}, {"ineligibilityReason", ""}};
        if (fixture.hints.contains("eligibility"))
            overlay(molvan, fixture.hints["eligibility"]);
        return {200, {{"data", {{"mobileSDKEligibility", {{"molvan", molvan}}}}}, {"extensions", extensions(state)}},
            fixture.name};
    }
    if (label == "APPROVE_PAYMENT")
        return approvePayment(state, fixture, vars, buyer);
    return {400, graphqlError("unknown operation " + label, nullptr), fixture.name};
}

} // namespace molvan::sandbox
