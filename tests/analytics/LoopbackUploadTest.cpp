// The upload queue over the real transport, against a loopback logger endpoint.
#include "analytics/Analytics.h"
#include "analytics/AnalyticsUploader.h"
#include "analytics/TrackApp.h"
#include "analytics/TrackUser.h"
#include "platform/files/Files.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace molvan {
namespace {

using nlohmann::json;
constexpr const char* loggerPath = "/kelvorstad/logger/api/logger";

class LoopbackUploadTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = m_root.path() + "/com.molvan.ixo/analytics"; }

    AnalyticsConfig configFor(const test::LoopbackServer& server) const
    {
        AnalyticsConfig c;
        c.serverURL = server.url(loggerPath);
        c.cacheFolderURL = QUrl::fromLocalFile(m_folder);
        c.userAgent = "MolvanCheckout/test";
        c.contextId = "EC-LOOP";
        return c;
    }
    // The batch files once the uploader's disk thread has done what it was asked.
    QStringList files() const
    {
        AnalyticsUploader::shared().waitForDisk();
        return platform::Files::listFiles(m_folder, "*.json");
    }
    static std::vector<std::string> names(const std::vector<test::RecordedRequest>& requests)
    {
        std::vector<std::string> out;
        for (const auto& r : requests) {
            const auto b = json::parse(r.body);
            for (const auto& e : b.value("events", json::array()))
                out.push_back(e.contains("name") ? e["name"].get<std::string>() : e["type"].get<std::string>());
        }
        return out;
    }

    QTemporaryDir m_root;
    QString m_folder;
    test::VirtualClock m_clock;
    test::LogCapture m_logs;
    test::AnalyticsRecorder m_recorder;
};

TEST_F(LoopbackUploadTest, ASessionsRecordsArriveInOrder)
{
    test::LoopbackServer server;
    server.expect("POST", loggerPath, { .status = 200, .body = "{}" }, test::LoopbackServer::anyTimes);

    Analytics::set(configFor(server));
    Analytics::logLgqEvent("merchant", "EC-LOOP", "", false);
    TrackApp::inAppCheckoutTriggered();
    Analytics::log(AnalyticsVTRAEvent::ryi());
    TrackUser::processReview(false);
    TrackApp::flowCompleted("not web");
    Analytics::flush();

    ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount() >= 3 && files().isEmpty(); }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(json::parse(requests[0].body).contains("lgq"));
    EXPECT_EQ(names(requests), (std::vector<std::string> { "inapp_xo_triggered", "vtra", "process_review",
                                   "inapp_xo_flow_completion" }));
    EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[1].header("User-Agent"), "MolvanCheckout/test");
    EXPECT_EQ(json::parse(requests[1].body)["context"]["contextId"], "EC-LOOP");
}

TEST_F(LoopbackUploadTest, NothingLostWhileTheEndpointIsDownAndNothingSentTwiceAfter)
{
    // One endpoint over three "processes": first it drops every connection, then it answers 503, then 204.
    // (Batches only ever go to the server they were made for, so the three share one URL.)
    enum Mode { dropping, refusing, taking };
    std::atomic<int> mode{dropping};
    test::LoopbackServer server;
    server.expectWith("POST", loggerPath, [&mode](const test::RecordedRequest&) {
        test::ScriptedResponse answer;
        if (mode == dropping)
            answer.drop = test::ScriptedResponse::Drop::beforeHead;
        else
            answer.status = mode == refusing ? 503 : 204;
        return answer;
    }, test::LoopbackServer::anyTimes);
    {
        Analytics::set(configFor(server));
        TrackApp::appBackgrounded();
        Analytics::flush();
        ASSERT_TRUE(test::pumpUntil([&] { return m_logs.contains("Analytics: upload to"); }));
        TrackApp::eligibilityCheck(true, "still offline");
        Analytics::flush();
        test::pumpEvents(20);
        EXPECT_EQ(files().size(), 2);
    }
    {
        mode = refusing;
        const auto before = server.requestCount();
        Analytics::resetForTesting(); // a new process: nothing in memory, the files on disk
        Analytics::set(configFor(server));
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount() >= before + 1; }));
        test::pumpEvents(20);
        EXPECT_EQ(server.requestCount(), before + 1); // stops at the first failure
        EXPECT_EQ(files().size(), 2);
    }
    mode = taking;
    const auto before = server.requestCount();
    Analytics::resetForTesting();
    Analytics::set(configFor(server));
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
    for (int i = 0; i < 3; ++i)
        Analytics::set(configFor(server));
    test::pumpEvents(20);
    Analytics::resetForTesting();
    Analytics::set(configFor(server));
    test::pumpEvents(20);
    const auto all = server.requests();
    const std::vector<test::RecordedRequest> delivered(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(names(delivered), (std::vector<std::string> { "app_backgrounded", "inapp_xo_post_auth_eligibility_check" }));
}

} // namespace
} // namespace molvan
