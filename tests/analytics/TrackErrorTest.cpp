#include "analytics/TrackError.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

class TrackErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::setDebuggingEnabled(true);
        Log::setLevel(LogLevel::trace);
    }
    void TearDown() override { Log::restoreDefaults(); }

    test::LogCapture m_logs;
    test::AnalyticsRecorder m_recorder;
};

TEST_F(TrackErrorTest, OnlyFatalMajorBugAndNetworkRecordAnEntry)
{
    struct Case {
        ErrorType type;
        const char* text;
        bool recorded;
    };
    const Case cases[] = {
        { ErrorType::fatal, "fatal", true },
        { ErrorType::majorBug, "major bug", true },
        { ErrorType::minorBug, "minor bug", false },
        { ErrorType::network, "network", true },
        { ErrorType::config, "config", false },
        { ErrorType::thirdParty, "third party", false },
        { ErrorType::user, "user", false },
        { ErrorType::info, "info", false },
    };
    for (const auto& c : cases) {
        m_recorder.clear();
        TrackError::report(c.type, "something broke", makeError("boom"), CodeLocation::here("step()"));
        EXPECT_EQ(toString(c.type), c.text);
        ASSERT_EQ(m_recorder.entries().size(), c.recorded ? 1u : 0u) << c.text;
        if (c.recorded) {
            const auto e = m_recorder.entries()[0];
            EXPECT_EQ(e.type, TrackingEntryType::error);
            EXPECT_EQ(e.errorType, c.text);
            EXPECT_EQ(e.info, "something broke: boom");
            EXPECT_EQ(e.location.function(), "step()");
        }
    }
}

TEST_F(TrackErrorTest, BugIsLoggedAtInfoOnly)
{
    TrackError::bug("Step failed", makeError("bad"));
    const auto lines = m_logs.matching("Step failed: bad");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::info);
    EXPECT_NE(lines[0].text.find("[minor bug]"), std::string::npos);
    EXPECT_TRUE(m_recorder.entries().empty());
}

TEST_F(TrackErrorTest, ConfigWithNotifyHostReportsTwiceTheSecondForTheHost)
{
    TrackError::config("Can not verify the app identity for this config", nullptr, true);
    const auto lines = m_logs.matching("Can not verify the app identity for this config");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("[config]"), std::string::npos);
    EXPECT_NE(lines[1].text.find("[third party]"), std::string::npos);
    EXPECT_EQ(lines[1].audience, LogAudience::thirdParty);
    EXPECT_EQ(lines[1].gating, LogGating::release);
    EXPECT_TRUE(m_recorder.entries().empty());

    m_logs.clear();
    TrackError::config("Authentication failed: onAuthenticate is not set in SDK configuration.");
    EXPECT_EQ(m_logs.entries().size(), 1u);
}

TEST_F(TrackErrorTest, NetworkLogsTheDescriptionAndRecordsTheRequestFacts)
{
    http::HttpRequest request;
    request.method = "POST";
    request.url = QUrl("https://api.example/graphql?auth=IdTok123456#frag");
    request.headers = { { "x-molvan-internal-euat", "A21AAHeaderTokenValue" } };
    http::HttpResponse response;
    response.statusCode = 500;
    response.headers = { { "Molvan-Debug-Id", "dbg-42" } };

    TrackError::network("HTTP code 500", &request, &response, makeError("server"), "ignored-id");

    const auto lines = m_logs.matching("=== NETWORK ERROR ===");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].text.starts_with("=== NETWORK ERROR ==="));
    EXPECT_EQ(lines[0].level, LogLevel::warn);
    EXPECT_EQ(lines[0].audience, LogAudience::firstParty);
    EXPECT_EQ(lines[0].gating, LogGating::debugging);
    EXPECT_NE(lines[0].text.find("HTTP code 500"), std::string::npos);
    EXPECT_NE(lines[0].text.find("server"), std::string::npos);
    EXPECT_EQ(m_logs.all().find("IdTok123456"), std::string::npos);
    EXPECT_EQ(m_logs.all().find("A21AAHeaderTokenValue"), std::string::npos);

    ASSERT_EQ(m_recorder.entries().size(), 1u);
    const auto e = m_recorder.entries()[0];
    EXPECT_EQ(e.errorType, "network");
    EXPECT_EQ(e.requestMethod, "POST");
    EXPECT_EQ(e.requestUrl, "https://api.example/graphql");
    EXPECT_EQ(e.statusCode, 500);
    EXPECT_EQ(e.debugId, "dbg-42"); // from the header, not the argument
    EXPECT_EQ(e.location.file(), "TrackErrorTest.cpp");
}

TEST_F(TrackErrorTest, NetworkWithNothingButAMessage)
{
    TrackError::network("Datatask", nullptr, nullptr, nullptr);
    ASSERT_EQ(m_recorder.entries().size(), 1u);
    const auto e = m_recorder.entries()[0];
    EXPECT_EQ(e.info, "Datatask");
    EXPECT_FALSE(e.requestUrl || e.statusCode || e.debugId);
    TrackError::network(std::nullopt, nullptr, nullptr, nullptr);
    EXPECT_FALSE(m_recorder.entries().at(1).info.has_value());
}

} // namespace
} // namespace molvan
