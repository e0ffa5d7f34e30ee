#pragma once

#include "lifecycle/EngineServices.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace molvan::test {

// The engine as the sheet sees it, recording every call the pages, the button and the sheet's alerts
// make instead of running step lists. Install it for a test and put the previous one back after.
//
//   auto engine = std::make_shared<SheetEngine>();
//   EngineServices::install(engine);
//   ... tap ...
//   EXPECT_EQ(engine->calls, std::vector<std::string>{"finishing"});
struct SheetEngine final : EngineServices {
    std::vector<std::string> calls;
    PayMode mode = PayMode::continue_;
    std::optional<MessageData> props;
    // Routes and URIs the fake environment builds: https addresses on a test host.
    bool canBuildRoutes = true;
    std::vector<std::pair<std::optional<std::string>, std::string>> webApprovals;

    void invalidatePaysheetSession() override { calls.push_back("invalidatePaysheetSession"); }
    void shutdown(bool fromWeb, std::function<void()> completion) override
    {
        calls.push_back(fromWeb ? "shutdown(fromWeb)" : "shutdown");
        if (completion)
            completion();
    }
    void finishing() override { calls.push_back("finishing"); }
    void logout() override { calls.push_back("logout"); }
    void error(std::function<void()> completion) override
    {
        calls.push_back("error");
        if (completion)
            completion();
    }
    void reset() override { calls.push_back("reset"); }
    PayMode payMode() const override { return mode; }
    void webCheckoutApproved(std::optional<std::string> payerID, std::string token) override
    {
        calls.push_back("webCheckoutApproved");
        webApprovals.emplace_back(std::move(payerID), std::move(token));
    }
    void webCheckoutCancelled() override { calls.push_back("webCheckoutCancelled"); }

    std::optional<MessageData> setProps() const override { return props; }
    void setSessionToken(const std::string&) override {}
    RealtimeClosures realtimeClosures() const override { return {}; }
    std::optional<QUrl> webURL(Environment, const std::string& path, const std::map<std::string, std::string>&) const override
    {
        return QUrl(QString::fromStdString("https://web.test" + path));
    }
    std::optional<QUrl> routeURL(Environment, const WebRoute&, const std::string& payToken, const std::string&) const override
    {
        if (!canBuildRoutes)
            return std::nullopt;
        return QUrl(QString::fromStdString("https://web.test/checkoutnow?token=" + payToken));
    }
    std::optional<std::string> routeURIString(Environment, const WebRoute&, const std::string& payToken,
        const std::string&) const override
    {
        if (!canBuildRoutes)
            return std::nullopt;
        return "https://web.test/checkoutnow?token=" + payToken + "&route=1";
    }
    std::optional<QUrl> cachePath() const override { return std::nullopt; }
    std::string userAgent() const override { return {}; }
    std::string version() const override { return {}; }
    std::string phoneModel() const override { return {}; }

    // Calls with that name.
    [[nodiscard]] int count(const std::string& name) const { return int(std::count(calls.begin(), calls.end(), name)); }
};

} // namespace molvan::test
