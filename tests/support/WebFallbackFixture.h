#pragma once

#include "lifecycle/EngineServices.h"
#include "lifecycle/State.h"
#include "weblink/web/WebExperienceRouter.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace molvan::test {

// Records the engine calls the web fallback makes; hands the approval step an onApprove closure.
struct RecordingEngine final : EngineServices {
    std::vector<bool> shutdowns; // fromWeb of each call
    std::vector<OnApprove> approvals;

    void invalidatePaysheetSession() override {}
    void shutdown(bool fromWeb, std::function<void()>) override { shutdowns.push_back(fromWeb); }
    std::optional<MessageData> setProps() const override { return std::nullopt; }
    void setSessionToken(const std::string&) override {}
    // When set, handed out as they are (a real realtime link's closures).
    std::optional<RealtimeClosures> linkClosures;

    RealtimeClosures realtimeClosures() const override
    {
        if (linkClosures)
            return *linkClosures;
        RealtimeClosures closures;
        auto* self = const_cast<RecordingEngine*>(this);
        closures.onApproveRTDBMessageClosure = [self](const OnApprove& a) { self->approvals.push_back(a); };
        return closures;
    }
    std::optional<QUrl> webURL(Environment, const std::string&, const std::map<std::string, std::string>&) const override
    {
        return std::nullopt;
    }
    std::optional<QUrl> routeURL(Environment, const WebRoute&, const std::string&, const std::string&) const override
    {
        return std::nullopt;
    }
    std::optional<std::string> routeURIString(Environment, const WebRoute&, const std::string&, const std::string&) const override
    {
        return std::nullopt;
    }
    std::optional<QUrl> cachePath() const override { return std::nullopt; }
    std::string userAgent() const override { return {}; }
    std::string version() const override { return {}; }
    std::string phoneModel() const override { return {}; }
};

// Holds what the router embeds, as the sheet would.
struct HoldingHandler final : WebExperienceHandler {
    std::unique_ptr<QWidget> held;
    int embeds = 0;
    void embed(QWidget* controller, bool animated, std::function<void()>) override
    {
        EXPECT_TRUE(animated);
        ++embeds;
        held.reset(controller);
        held->resize(390, 844);
        held->show();
    }
};

class WebFallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<RecordingEngine>();
        EngineServices::install(engine);
        State::shared()->reset();
        State::shared()->setAuthToken("buyer-token");
        State::shared()->setPayToken("EC-7");
        router = WebExperienceRouter::create([this](const WebRoute& r) { ended.push_back(r); });
        handler = std::make_shared<HoldingHandler>();
        router->setHandler(handler);
    }
    void TearDown() override
    {
        EngineServices::install(nullptr);
        State::shared()->reset();
    }

    std::shared_ptr<RecordingEngine> engine;
    std::shared_ptr<WebExperienceRouter> router;
    std::shared_ptr<HoldingHandler> handler;
    std::vector<WebRoute> ended;
};


} // namespace molvan::test
