// A batch's body is written straight into its text, not built as a JSON tree first: it must be, byte for
// byte, the text the JSON library writes for the same batch (apart from the batch id, which is random).
#include "FakeLoggerTransport.h"

#include "analytics/Analytics.h"
#include "support/AnalyticsRecorder.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace molvan {
namespace {

using nlohmann::json;

std::string text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

class BatchTextTest : public ::testing::Test {
protected:
    void SetUp() override { m_clock.setNow(start); }

    static AnalyticsConfig config()
    {
        AnalyticsConfig c;
        c.serverURL = QUrl("https://logger.example/kelvorstad/logger/api/logger");
        c.userAgent = "MolvanCheckout/x86_64 \"quoted\" agent";
        c.product = "molvan_inapp_checkout";
        c.contextId = "EC-1";
        c.appName = "Caf\xc3\xa9 \\ Shop";
        c.deviceId = "bad \xe9 byte";
        return c;
    }
    // The body as the JSON library writes it for what the recorder took in.
    json expectedBatch(const std::string& batchId) const
    {
        json events = json::array();
        for (const auto& record : m_recorder.records()) {
            if (const auto* entry = std::get_if<TrackingEntry>(&record)) {
                events.push_back(entry->toJson());
            } else if (const auto* page = std::get_if<AnalyticsVTRAEvent>(&record)) {
                json e = page->toJson();
                e["type"] = "vtra";
                e["t"] = std::chrono::duration_cast<std::chrono::milliseconds>(page->timestamp - start).count();
                events.push_back(e);
            }
        }
        return { { "batchId", batchId }, { "context", config().context() }, { "events", events } };
    }

    static constexpr platform::TimePoint start { std::chrono::milliseconds(1714564800250) };
    test::VirtualClock m_clock;
    test::AnalyticsRecorder m_recorder;
    test::FakeLoggerTransport m_transport;
};

TEST_F(BatchTextTest, ABatchIsTheTextTheJsonLibraryWrites)
{
    // Texts as they come: escapes, control bytes, UTF-8, a byte that is not UTF-8, empty ones.
    const std::vector<std::string> texts { "plain", "", "quote \" and backslash \\", "line\nfeed\ttab\r\b\f",
        std::string("nul \0 and \x01\x1f", 13), "del \x7f", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
        "latin-1 caf\xe9", "cut \xe2\x82" };
    Analytics::set(config());
    for (const auto& t : texts) {
        Analytics::trackTransition(TrackingEventName::processReview, CodeLocation("File \"x\".cpp", t, -3),
            TrackingOutcome::success, std::optional<TrackingStateText>(t), t,
            TransitionDetails { .fallbackReason = t, .fallbackCategory = t, .fromScreen = TrackingViewName::reviewYourInformationScreen,
                .toScreen = TrackingViewName::callToActionButtonView, .debugId = t, .extras = { t, "second" } });
        Analytics::trackError(t, t, CodeLocation(), ErrorRequestFacts { .method = t, .url = t, .statusCode = -503, .debugId = t });
        m_clock.advance(std::chrono::milliseconds(7));
    }
    Analytics::track(TrackingEventName::processReview, CodeLocation::here("bare()")); // every optional absent
    AnalyticsVTRAEvent odd = AnalyticsVTRAEvent::ryi();
    odd.level = "le\"vel";
    odd.to = "caf\xe9";
    Analytics::log(odd); // sends
    ASSERT_TRUE(test::pumpUntil([&] { return m_transport.requests().size() == 1; }));

    const std::string body = m_transport.requests()[0].body.value_or("");
    const auto batchId = json::parse(body)["batchId"].get<std::string>();
    EXPECT_EQ(body, text(expectedBatch(batchId)));
    EXPECT_EQ(json::parse(body)["events"].size(), 2 * texts.size() + 2);
}

TEST_F(BatchTextTest, TheLogServiceRecordIsTheTextTheJsonLibraryWrites)
{
    Analytics::set(config());
    Analytics::logLgqEvent("merchant \"1\"", "EC-\xe9", "https://shop.example/return", true);
    ASSERT_TRUE(test::pumpUntil([&] { return m_transport.requests().size() == 1; }));
    ASSERT_EQ(m_recorder.logServiceRecords().size(), 1u);
    const json expected = { { "context", config().context() }, { "lgq", m_recorder.logServiceRecords()[0].toJson() } };
    EXPECT_EQ(m_transport.requests()[0].body.value_or(""), text(expected));
}

TEST(IsoTimestampTest, IsWhatQtWritesForTheSameTime)
{
    const std::int64_t times[] { 0, 1, 999, 1000, 86399999, 951782400000 /* 2000-02-29 */, 1714564800250,
        4102444799999 /* 2099-12-31 23:59:59.999 */, 9214646399999 /* 2261-12-31, near a time point's end */,
        -1, -86400001 };
    for (const auto ms : times) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(isoTimestamp(platform::TimePoint(std::chrono::milliseconds(ms))),
            QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString());
    }
}

} // namespace
} // namespace molvan
