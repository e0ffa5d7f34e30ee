// The analytics upload queue against the sandbox's logger endpoint, both in this process: what a
// session records arrives in order and in the chosen shape, and a failing endpoint loses nothing.
#include "core/SandboxServer.h"
#include "logger/LoggerModule.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsUploader.h"
#include "platform/files/Files.h"
#include "platform/log/Redact.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>

namespace molvan {
namespace {

using sandbox::Json;

class SandboxAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto started = sandbox::SandboxServer::start({});
        ASSERT_TRUE(started) << started.error();
        m_server = std::move(*started);
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
        m_client->set_read_timeout(10, 0);
        m_folder = m_root.path() + "/com.molvan.ixo/analytics";
    }
    void TearDown() override
    {
        Analytics::resetForTesting();
        redact::forgetAll();
    }

    AnalyticsConfig config() const
    {
        AnalyticsConfig c;
        c.serverURL = QUrl(QString::fromStdString(m_server->url() + sandbox::LoggerModule::path));
        c.cacheFolderURL = QUrl::fromLocalFile(m_folder);
        c.userAgent = "MolvanCheckout/sandbox";
        c.contextId = "EC-SANDBOX";
        c.product = "checkout";
        return c;
    }
    // The batch files once the uploader's disk thread has done what it was asked.
    QStringList files() const
    {
        AnalyticsUploader::shared().waitForDisk();
        return platform::Files::listFiles(m_folder, "*.json");
    }

    Json received()
    {
        auto res = m_client->Get("/__sandbox/logger");
        EXPECT_TRUE(res && res->status == 200);
        return res ? Json::parse(res->body) : Json();
    }
    // Uploads the sandbox has finished with: answered, or dropped.
    std::size_t uploadsSeen() const
    {
        std::size_t n = 0;
        for (const Json& r : m_server->state().requests())
            n += r["path"] == sandbox::LoggerModule::path && (r.contains("status") || r.contains("dropped"));
        return n;
    }
    void addFault(const std::string& fault)
    {
        auto res = m_client->Post("/__sandbox/faults", fault, "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

    // What the recorder took in, as the client puts it on the wire (page events carry their type and time).
    static std::vector<Json> wireEvents(const std::vector<AnalyticsRecord>& records)
    {
        std::vector<Json> out;
        for (const auto& record : records) {
            if (const auto* entry = std::get_if<TrackingEntry>(&record))
                out.push_back(entry->toJson());
            else if (const auto* page = std::get_if<AnalyticsVTRAEvent>(&record)) {
                Json j = page->toJson();
                j["type"] = "vtra";
                out.push_back(j);
            }
        }
        return out;
    }

    QTemporaryDir m_root;
    QString m_folder;
    std::unique_ptr<sandbox::SandboxServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
    test::VirtualClock m_clock;
    test::LogCapture m_logs;
    test::AnalyticsRecorder m_recorder;
};

TEST_F(SandboxAnalyticsTest, ASessionsRecordsArriveInOrderInTheChosenShape)
{
    const std::string secret = "EUAT-sandbox-secret-0123456789";
    redact::remember(secret);

    Analytics::set(config());
    Analytics::logLgqEvent("MERCHANT-1", "EC-SANDBOX", "https://shop.example/return?access_token=" + secret, false);
    Analytics::trackImpression(TrackingEventName::processReview, CodeLocation::here("show()"), TrackingOutcome::shown,
        TrackingState::review, std::nullopt, TrackingViewName::reviewYourInformationScreen, std::nullopt, "debug-1");
    Analytics::trackClick(TrackingEventName::processReview, CodeLocation::here("continueTapped()"),
        TrackingOutcome::clicked, TrackingState::review, "LSAT_UPGRADED: TRUE",
        TrackingViewName::reviewYourInformationScreen, TrackingViewName::callToActionButtonView);
    Analytics::log(AnalyticsVTRAEvent::ryi()); // sends what is pending
    Analytics::trackTransition(TrackingEventName::processReview, CodeLocation::here("leave()"), TrackingOutcome::success,
        TrackingState::review, "to web", TransitionDetails { .fallbackReason = "declined", .fallbackCategory = "user" });
    Analytics::trackError("network", "buyer jo.buyer@example.com token " + secret, CodeLocation::here("fetch()"),
        ErrorRequestFacts { .method = "POST", .url = "https://api.example/graphql", .statusCode = 503, .debugId = {} });
    ASSERT_TRUE(test::pumpUntil([&] { return uploadsSeen() >= 2 && !AnalyticsUploader::shared().isSending(); }));
    EXPECT_EQ(received()["batches"].size(), 2u); // the last two wait for the delayed send
    m_clock.advance(platform::seconds(Analytics::flushDelaySeconds));
    ASSERT_TRUE(test::pumpUntil([&] { return uploadsSeen() >= 3 && files().isEmpty(); }));

    const Json got = received();
    ASSERT_EQ(got["batches"].size(), 3u) << got.dump(2);
    for (const Json& batch : got["batches"]) {
        EXPECT_EQ(batch["context"], config().context());
        EXPECT_FALSE(batch.value("duplicate", false));
    }
    ASSERT_EQ(m_recorder.logServiceRecords().size(), 1u);
    EXPECT_EQ(got["batches"][0]["kind"], "lgq");
    EXPECT_EQ(got["batches"][0]["lgq"], m_recorder.logServiceRecords()[0].toJson());
    EXPECT_EQ(got["batches"][1]["events"].size(), 3u);

    // Every entry as recorded, in record order; page events also carry their time since the start.
    std::vector<Json> arrived;
    for (Json event : got["events"]) {
        event.erase("batchSeq");
        if (event["type"] == "vtra") {
            EXPECT_TRUE(event["t"].is_number_integer());
            event.erase("t");
        }
        arrived.push_back(event);
    }
    EXPECT_EQ(arrived, wireEvents(m_recorder.records()));
    std::vector<std::string> types;
    for (const Json& e : arrived)
        types.push_back(e["type"]);
    EXPECT_EQ(types, (std::vector<std::string> { "im", "cl", "vtra", "tr", "err" }));

    // Nothing secret reached the sandbox: the client redacted, the sandbox kept what it was sent.
    const std::string everything = got.dump() + m_server->state().requests().dump();
    EXPECT_EQ(everything.find(secret), std::string::npos);
    EXPECT_EQ(everything.find("jo.buyer@"), std::string::npos);
    EXPECT_NE(everything.find("@example.com"), std::string::npos); // the domain stays, as redacted
}

TEST_F(SandboxAnalyticsTest, AFailedUploadKeepsItsFileUntilTheNextConfigurationDeliversIt)
{
    const std::string path = sandbox::LoggerModule::path;
    struct Case {
        std::string label;
        std::string fault;
    };
    const std::vector<Case> cases {
        { "HTTP 500", R"({"path": ")" + path + R"(", "status": 500})" },
        { "dropped connection", R"({"path": ")" + path + R"(", "drop": true})" },
    };
    Analytics::set(config());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(m_client->Delete("/__sandbox/logger"));
        m_server->state().clearRequests();
        addFault(c.fault);

        Analytics::trackClick(TrackingEventName::processReview, CodeLocation::here("continueTapped()"),
            TrackingOutcome::clicked, TrackingState::review, c.label);
        m_clock.advance(platform::seconds(Analytics::flushDelaySeconds));
        ASSERT_TRUE(test::pumpUntil([&] { return uploadsSeen() >= 1 && !AnalyticsUploader::shared().isSending(); }));
        test::pumpEvents(20);
        EXPECT_EQ(uploadsSeen(), 1u); // no retry on its own
        EXPECT_EQ(files().size(), 1);  // kept on disk
        EXPECT_TRUE(received()["batches"].empty());
        EXPECT_TRUE(m_logs.contains("Analytics: upload to"));

        Analytics::set(config()); // the next configuration sends it again
        ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
        const Json got = received();
        ASSERT_EQ(got["events"].size(), 1u);
        EXPECT_EQ(got["events"][0]["info"], c.label);
        EXPECT_EQ(m_server->state().requests()[0]["json"], m_server->state().requests()[1]["json"]); // the same body

        // Delivered once: later configurations send nothing more.
        Analytics::set(config());
        test::pumpEvents(20);
        EXPECT_EQ(uploadsSeen(), 2u);
        EXPECT_EQ(received()["batches"].size(), 1u);
    }
}

TEST_F(SandboxAnalyticsTest, RecordsMadeAfterAFailedUploadArriveAfterTheOlderBatch)
{
    Analytics::set(config());
    addFault(R"({"path": ")" + std::string(sandbox::LoggerModule::path) + R"(", "status": 500})");
    Analytics::trackClick(TrackingEventName::processReview, CodeLocation::here("continueTapped()"),
        TrackingOutcome::clicked, TrackingState::review, "older");
    m_clock.advance(platform::seconds(Analytics::flushDelaySeconds));
    ASSERT_TRUE(test::pumpUntil([&] { return uploadsSeen() >= 1 && !AnalyticsUploader::shared().isSending(); }));

    // The endpoint is back, but the older batch has not been resent yet: the newer one must wait for it.
    Analytics::trackClick(TrackingEventName::processReview, CodeLocation::here("continueTapped()"),
        TrackingOutcome::clicked, TrackingState::review, "newer");
    m_clock.advance(platform::seconds(Analytics::flushDelaySeconds));
    test::pumpEvents(20);
    EXPECT_TRUE(received()["batches"].empty());
    EXPECT_EQ(files().size(), 2);

    Analytics::set(config());
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
    const Json got = received();
    ASSERT_EQ(got["events"].size(), 2u);
    EXPECT_EQ(got["events"][0]["info"], "older");
    EXPECT_EQ(got["events"][1]["info"], "newer");
}

} // namespace
} // namespace molvan
