#include "platform/log/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace molvan {
namespace {

class LogTest : public ::testing::Test {
protected:
    void TearDown() override { Log::restoreDefaults(); }
};

TEST_F(LogTest, DefaultsAreLogLevelFirstPartyAndClosedGate)
{
    EXPECT_EQ(Log::level(), LogLevel::log);
    EXPECT_EQ(Log::audience(), LogAudience::firstParty);
    EXPECT_FALSE(Log::debuggingEnabled());
    EXPECT_EQ(static_cast<int>(LogLevel::info), 0);
    EXPECT_EQ(static_cast<int>(LogLevel::trace), 4);
}

struct FilterCase {
    LogLevel setting;
    LogAudience audienceSetting;
    bool gateOpen;
    LogLevel level;
    LogAudience audience;
    LogGating gating;
    bool prints;
};

class LogFilterTest : public LogTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(LogFilterTest, LinePrintsOnlyWhenEveryFilterPasses)
{
    const auto& c = GetParam();
    Log::setLevel(c.setting);
    Log::setAudience(c.audienceSetting);
    Log::setDebuggingEnabled(c.gateOpen);

    std::vector<std::string> printed;
    Log::setSink([&](const LogRecord& r) { printed.push_back(r.text); });
    test::LogCapture capture(test::LogCapture::Echo::yes);
    log(c.level, { "hello", 42 }, c.audience, c.gating);
    Log::setSink(nullptr);

    EXPECT_EQ(Log::passes(c.level, c.audience, c.gating), c.prints);
    EXPECT_EQ(printed.size(), c.prints ? 1u : 0u);
    // The observer sees the call whatever the filters decide.
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].printed, c.prints);
    EXPECT_EQ(capture.entries()[0].text, "hello 42\n");
}

using L = LogLevel;
using A = LogAudience;
using G = LogGating;
INSTANTIATE_TEST_SUITE_P(Table, LogFilterTest,
    ::testing::Values(
        // defaults: info/error/log print, warn/trace do not; debugging lines never print with the gate shut
        FilterCase { L::log, A::firstParty, false, L::info, A::firstParty, G::release, true },
        FilterCase { L::log, A::firstParty, false, L::error, A::everyone, G::release, true },
        FilterCase { L::log, A::firstParty, false, L::log, A::thirdParty, G::release, true },
        FilterCase { L::log, A::firstParty, false, L::warn, A::firstParty, G::release, false },
        FilterCase { L::log, A::firstParty, false, L::trace, A::firstParty, G::release, false },
        FilterCase { L::log, A::firstParty, false, L::info, A::firstParty, G::debugging, false },
        // gate open: debugging lines follow the level and audience like the rest
        FilterCase { L::log, A::firstParty, true, L::log, A::firstParty, G::debugging, true },
        FilterCase { L::log, A::firstParty, true, L::warn, A::firstParty, G::debugging, false },
        FilterCase { L::trace, A::firstParty, true, L::trace, A::firstParty, G::debugging, true },
        // level setting lowered
        FilterCase { L::info, A::firstParty, true, L::error, A::firstParty, G::release, false },
        FilterCase { L::info, A::firstParty, true, L::info, A::firstParty, G::release, true },
        // audience setting narrowed: only lines for that audience or a wider one
        FilterCase { L::trace, A::everyone, true, L::info, A::everyone, G::release, true },
        FilterCase { L::trace, A::everyone, true, L::info, A::thirdParty, G::release, false },
        FilterCase { L::trace, A::thirdParty, true, L::info, A::thirdParty, G::release, true },
        FilterCase { L::trace, A::thirdParty, true, L::info, A::firstParty, G::release, false }));

TEST_F(LogTest, WantedWhenPrintedOrObserved)
{
    EXPECT_FALSE(Log::wanted(LogLevel::log, LogAudience::firstParty, LogGating::debugging));
    EXPECT_TRUE(Log::wanted(LogLevel::log, LogAudience::firstParty, LogGating::release));
    test::LogCapture capture;
    EXPECT_TRUE(Log::wanted(LogLevel::trace, LogAudience::firstParty, LogGating::debugging));
}

TEST_F(LogTest, JoinsItemsWithSeparatorAndTerminator)
{
    test::LogCapture capture;
    const std::optional<std::string> absent;
    const std::optional<int> present = 7;
    ErrorPtr error = makeError("boom");
    log(LogLevel::log, { "a", std::string("b"), 1.5, true, absent, present, error, ErrorPtr {} }, LogAudience::firstParty,
        LogGating::debugging, ", ", "!");
    log(LogLevel::log, {}, LogAudience::firstParty, LogGating::debugging, "-", "");
    ASSERT_EQ(capture.entries().size(), 2u);
    EXPECT_EQ(capture.entries()[0].text, "a, b, 1.5, true, nil, 7, boom, nil!");
    EXPECT_EQ(capture.entries()[1].text, "");
}

TEST_F(LogTest, RecordCarriesCallersLocation)
{
    LogRecord seen;
    auto previous = Log::setObserver([&](const LogRecord& r) { seen = r; });
    const int line = __LINE__ + 1;
    log(LogLevel::log, { "x" });
    Log::setObserver(previous);
    EXPECT_EQ(seen.location.file(), "LogTest.cpp");
    EXPECT_EQ(seen.location.line(), line);

    auto named = CodeLocation::here("makeNext(context:)");
    EXPECT_EQ(named.function(), "makeNext(context:)");
    EXPECT_EQ(named.file(), "LogTest.cpp");
    EXPECT_EQ(CodeLocation("/a/b/Steps.swift", "f()", 3).file(), "Steps.swift");
}

TEST_F(LogTest, SecretsNeverReachTheLineEvenWithEveryGateOpen)
{
    Log::setLevel(LogLevel::trace);
    Log::setDebuggingEnabled(true);
    test::LogCapture capture;
    const std::string token = "A21AAFakeAccessTokenValue0123456789";
    log(LogLevel::log, { "Auth token is: Bearer", token });
    log(LogLevel::log, { QUrl(QString::fromStdString("https://web.example/checkoutnow?token=EC-1&euat=1#" + token)) });
    log(LogLevel::trace, { "x-molvan-internal-euat:", token });
    EXPECT_EQ(capture.all().find(token), std::string::npos) << capture.all();
    EXPECT_TRUE(capture.contains("token=EC-1"));
}

TEST_F(LogTest, ConcurrentCallersEachGetWholeLines)
{
    Log::setDebuggingEnabled(true);
    std::mutex m;
    std::vector<std::string> lines;
    Log::setSink([&](const LogRecord& r) {
        std::lock_guard lock(m);
        lines.push_back(r.text);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                log(LogLevel::log, { "thread", t, "line", i });
        });
    for (auto& th : threads)
        th.join();
    Log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 400u);
    for (const auto& l : lines)
        EXPECT_TRUE(l.starts_with("thread ") && l.ends_with("\n")) << l;
}

} // namespace
} // namespace molvan

#include <QLoggingCategory>

namespace molvan {
namespace {

// What reached Qt's message handler.
struct QtMessage {
    QtMsgType type;
    std::string category;
    std::string text;
    std::string file;
    int line = 0;
};
std::vector<QtMessage> g_qtMessages;

void recordQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_qtMessages.push_back({ type, context.category ? context.category : "", text.toStdString(),
        context.file ? context.file : "", context.line });
}

TEST_F(LogTest, WithoutASinkLinesGoToQtsHandlerUnderTheCheckoutsCategory)
{
    g_qtMessages.clear();
    const auto previous = qInstallMessageHandler(&recordQtMessage);
    Log::setLevel(LogLevel::trace);
    struct Case {
        LogLevel level;
        QtMsgType type;
    };
    const Case cases[] = {
        { LogLevel::error, QtCriticalMsg },
        { LogLevel::warn, QtWarningMsg },
        { LogLevel::info, QtInfoMsg },
        { LogLevel::log, QtDebugMsg },
        { LogLevel::trace, QtDebugMsg },
    };
    for (const auto& c : cases)
        log(c.level, { "checkout line", static_cast<int>(c.level) }, LogAudience::firstParty, LogGating::release,
            " ", "\n", CodeLocation("src/entry/SDK.cpp", "set(_:)", 42));

    // A host filters the checkout like any Qt library.
    QLoggingCategory::setFilterRules(QStringLiteral("molvan.checkout.debug=false"));
    log(LogLevel::log, { "quiet chatter" }, LogAudience::firstParty, LogGating::release);
    log(LogLevel::error, { "still heard" }, LogAudience::firstParty, LogGating::release);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    ASSERT_EQ(g_qtMessages.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_qtMessages[i].type, cases[i].type);
        EXPECT_EQ(g_qtMessages[i].category, "molvan.checkout");
        EXPECT_EQ(g_qtMessages[i].text, "checkout line " + std::to_string(static_cast<int>(cases[i].level)));
        EXPECT_EQ(g_qtMessages[i].file, "SDK.cpp");
        EXPECT_EQ(g_qtMessages[i].line, 42);
    }
    EXPECT_EQ(g_qtMessages.back().text, "still heard");
    EXPECT_EQ(g_qtMessages.back().type, QtCriticalMsg);
}

} // namespace
} // namespace molvan
