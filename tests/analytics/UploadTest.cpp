#include "FakeLoggerTransport.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsUploader.h"
#include "analytics/TrackApp.h"
#include "analytics/TrackUser.h"
#include "platform/files/Files.h"
#include "platform/notifications/AppNotifications.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace molvan {
namespace {

using nlohmann::json;
using platform::Files;

const QUrl loggerUrl("https://logger.example/kelvorstad/logger/api/logger");

class UploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_folder = m_root.path() + "/com.molvan.ixo/analytics";
        Log::setDebuggingEnabled(true);
    }
    void TearDown() override
    {
        AnalyticsUploader::shared().pauseDiskForTesting(false);
        Log::restoreDefaults();
    }

    AnalyticsConfig config(bool withServer = true) const
    {
        AnalyticsConfig c;
        if (withServer)
            c.serverURL = loggerUrl;
        c.cacheFolderURL = QUrl::fromLocalFile(m_folder);
        c.userAgent = "MolvanCheckout/x86_64 Linux 6/Shop/com.example.shop";
        c.product = "molvan_inapp_checkout";
        c.contextId = "EC-1";
        return c;
    }
    // The batch files once the uploader's disk thread has done what it was asked.
    QStringList files() const
    {
        AnalyticsUploader::shared().waitForDisk();
        return Files::listFiles(m_folder, "*.json");
    }
    // The name of the `n`th batch cached for `server`, as an earlier run leaves it.
    QString cachedName(int n, const QUrl& server = loggerUrl) const
    {
        return m_folder + QStringLiteral("/%1-000001-00000000-%2.json").arg(n, 16, 10, QLatin1Char('0')).arg(AnalyticsUploader::serverTag(server));
    }
    static json body(const http::HttpRequest& r) { return json::parse(r.body.value_or("null")); }
    bool waitForRequests(std::size_t n)
    {
        return test::pumpUntil([&] { return m_transport.requests().size() >= n && !m_transport.held(); });
    }
    bool settle()
    {
        return test::pumpUntil([] { return !Analytics::pendingCount(); }) && (test::pumpEvents(10), true);
    }

    QTemporaryDir m_root;
    QString m_folder;
    test::VirtualClock m_clock;
    test::LogCapture m_logs;
    test::AnalyticsRecorder m_recorder;
    test::FakeLoggerTransport m_transport;
};

TEST_F(UploadTest, BatchIsCachedOwnerOnlyBeforeUploadAndDeletedAfter2xx)
{
    QStringList cachedWhenSent;
    bool ownerOnly = false;
    m_transport.onRequest = [&](const http::HttpRequest&) {
        cachedWhenSent = files();
        ownerOnly = !cachedWhenSent.isEmpty() && Files::isOwnerOnly(cachedWhenSent.front()) && Files::isOwnerOnly(m_folder);
    };
    Analytics::set(config());
    TrackApp::inAppCheckoutTriggered();
    TrackUser::processReview(true);
    Analytics::log(AnalyticsVTRAEvent::ryi()); // sends
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
    test::pumpEvents();

    ASSERT_EQ(m_transport.requests().size(), 1u);
    const auto& request = m_transport.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, loggerUrl);
    EXPECT_EQ(request.headers.value("Content-Type"), "application/json");
    EXPECT_EQ(request.headers.value("User-Agent"), "MolvanCheckout/x86_64 Linux 6/Shop/com.example.shop");
    ASSERT_EQ(cachedWhenSent.size(), 1);
    EXPECT_TRUE(ownerOnly);
    // Names sort in the order batches were made and name their server.
    const QRegularExpression name(QStringLiteral("^\\d{16}-\\d{6}-[0-9a-f]{8}-%1\\.json$").arg(AnalyticsUploader::serverTag(loggerUrl)));
    EXPECT_TRUE(name.match(QFileInfo(cachedWhenSent.front()).fileName()).hasMatch()) << cachedWhenSent.front().toStdString();

    const auto b = body(request);
    EXPECT_TRUE(b["batchId"].is_string());
    EXPECT_EQ(b["context"]["contextId"], "EC-1");
    EXPECT_EQ(b["context"]["product"], "molvan_inapp_checkout");
    EXPECT_FALSE(b["context"].contains("sessionUid")); // absent fields are left out
    ASSERT_EQ(b["events"].size(), 3u);
    EXPECT_EQ(b["events"][0]["name"], "inapp_xo_triggered");
    EXPECT_EQ(b["events"][1]["name"], "process_review");
    EXPECT_EQ(b["events"][1]["type"], "cl");
    EXPECT_EQ(b["events"][2]["type"], "vtra");
    EXPECT_EQ(b["events"][2]["payload"], json({ { "from", "REVIEW" }, { "to", "prepare_review" } }));
    EXPECT_EQ(b["events"][2]["event"], "page_transition");
}

TEST_F(UploadTest, FailedBatchesStayOnDiskAndGoOnceAtTheNextConfiguration)
{
    struct Case {
        const char* label;
        test::FakeLoggerTransport::Answer failure;
    };
    for (const auto& c : { Case { "server error", { 500, false } }, Case { "unreachable", { 0, true } },
             Case { "redirect status", { 302, false } } }) {
        SCOPED_TRACE(c.label);
        Analytics::resetForTesting();
        m_transport.script({ c.failure });
        const auto before = m_transport.requests().size();
        Analytics::set(config());
        TrackApp::appBackgrounded();
        Analytics::flush();
        ASSERT_TRUE(waitForRequests(before + 1));
        settle();
        EXPECT_EQ(files().size(), 1);
        // The failure is logged, not tracked: nothing new is waiting to be sent.
        EXPECT_EQ(Analytics::pendingCount(), 0u);
        EXPECT_TRUE(m_logs.contains("Analytics: upload to"));
        EXPECT_TRUE(m_recorder.named("").empty());

        Analytics::set(config()); // next configuration: sent again, once, then removed
        ASSERT_TRUE(waitForRequests(before + 2));
        ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
        Analytics::set(config());
        Analytics::set(config());
        settle();
        EXPECT_EQ(m_transport.requests().size(), before + 2);
        EXPECT_EQ(body(m_transport.requests()[before]), body(m_transport.requests()[before + 1]));
    }
}

TEST_F(UploadTest, BatchesGoOnlyToTheServerTheyWereMadeFor)
{
    const QUrl other("https://other-logger.example/kelvorstad/logger/api/logger");
    auto otherConfig = config();
    otherConfig.serverURL = other;
    otherConfig.contextId = "EC-2";
    const auto sentTo = [&](const std::string& marker) {
        std::vector<QUrl> out;
        for (const auto& request : m_transport.requests())
            if (request.body && request.body->find(marker) != std::string::npos)
                out.push_back(request.url);
        return out;
    };

    // A batch an earlier run left for the first server fails to go, and waits on disk.
    ASSERT_TRUE(Files::makeOwnerOnlyFolder(m_folder));
    const json earlier = { { "batchId", "earlier" }, { "context", json::object() }, { "events", json::array() } };
    ASSERT_TRUE(Files::writeOwnerOnly(cachedName(1), QByteArray::fromStdString(earlier.dump())));
    m_transport.script({ { 500, false } });
    Analytics::set(config());
    ASSERT_TRUE(waitForRequests(1));
    settle();
    EXPECT_EQ(files().size(), 1);

    // A configuration with another server sends its own records there, and leaves that file alone.
    Analytics::beginConfiguration();
    Analytics::set(otherConfig);
    TrackUser::processReview(true);
    Analytics::flush();
    settle();
    EXPECT_EQ(sentTo("process_review"), std::vector<QUrl> { other });
    EXPECT_EQ(sentTo("\"earlier\""), std::vector<QUrl> { loggerUrl }); // only the first, failed try
    EXPECT_EQ(files().size(), 1);

    // Back on the first server the file goes; a batch queued behind it keeps its server when the
    // configuration changes before its turn.
    m_transport.hold();
    Analytics::beginConfiguration();
    Analytics::set(config());
    ASSERT_TRUE(test::pumpUntil([&] { return m_transport.held() == 1; }));
    TrackApp::appBackgrounded();
    Analytics::beginConfiguration(); // the first configuration's entry goes with it, to its server
    Analytics::set(otherConfig);
    m_transport.release();
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty() && !m_transport.held(); }));
    settle();
    EXPECT_EQ(sentTo("\"earlier\""), (std::vector<QUrl> { loggerUrl, loggerUrl }));
    EXPECT_EQ(sentTo("app_backgrounded"), std::vector<QUrl> { loggerUrl });
    EXPECT_EQ(sentTo("EC-2").size(), 1u); // the other server's one batch
}

TEST_F(UploadTest, ABatchIsInFlightOnceHoweverOftenTheConfigurationComes)
{
    m_transport.hold();
    Analytics::set(config());
    TrackApp::appBackgrounded();
    Analytics::flush();
    ASSERT_TRUE(test::pumpUntil([&] { return m_transport.held() == 1; }));
    for (int i = 0; i < 5; ++i)
        Analytics::set(config()); // every page change does this
    test::pumpEvents();
    EXPECT_EQ(m_transport.requests().size(), 1u);

    m_transport.release();
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
    Analytics::set(config());
    settle();
    EXPECT_EQ(m_transport.requests().size(), 1u);
}

TEST_F(UploadTest, BatchesGoOneAtATimeInTheOrderTheyWereMade)
{
    m_transport.script({ { 503, false } });
    Analytics::set(config());
    TrackApp::eligibilityCheck(true, "first");
    Analytics::flush();
    ASSERT_TRUE(waitForRequests(1));
    settle();
    TrackApp::eligibilityCheck(true, "second");
    Analytics::flush(); // waits on disk behind the first batch, which waits for the next configuration
    settle();
    EXPECT_EQ(m_transport.requests().size(), 1u);
    TrackApp::eligibilityCheck(true, "third");
    Analytics::set(config()); // the first batch, then the second, then the third
    ASSERT_TRUE(waitForRequests(4));
    settle();

    std::vector<std::string> infos;
    for (const auto& r : m_transport.requests())
        infos.push_back(body(r)["events"][0]["info"]);
    EXPECT_EQ(infos, (std::vector<std::string> { "first", "first", "second", "third" }));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(UploadTest, NothingIsCachedOrSentWithoutAServer)
{
    Analytics::set(config(false));
    EXPECT_FALSE(Analytics::isConfigured());
    TrackApp::appBackgrounded();
    Analytics::log(AnalyticsVTRAEvent::profile());
    Analytics::logLgqEvent("client", "EC-1", "", false);
    m_clock.advance(platform::seconds(10));
    test::pumpEvents(10);
    EXPECT_TRUE(m_transport.requests().empty());
    EXPECT_FALSE(QFile::exists(m_folder));
    EXPECT_EQ(Analytics::pendingCount(), 3u);

    Analytics::set(config()); // a server appears: what waited goes, log-service record first
    ASSERT_TRUE(waitForRequests(2));
    settle();
    EXPECT_TRUE(body(m_transport.requests()[0]).contains("lgq"));
    EXPECT_EQ(body(m_transport.requests()[1])["events"].size(), 2u);
}

TEST_F(UploadTest, CachedBatchesOfAnEarlierProcessAreSent)
{
    ASSERT_TRUE(Files::makeOwnerOnlyFolder(m_folder));
    const json earlier = { { "batchId", "b-1" }, { "context", json::object() }, { "events", json::array() } };
    ASSERT_TRUE(Files::writeOwnerOnly(cachedName(1), QByteArray::fromStdString(earlier.dump())));

    Analytics::set(config());
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
    EXPECT_EQ(body(m_transport.requests()[0])["batchId"], "b-1");
}

// The folder also holds what earlier runs left for servers no configuration asks for any more; it is not
// listed on every batch, yet never keeps more than its limit.
TEST_F(UploadTest, AFolderFullOfOtherServersBatchesStaysAtItsLimit)
{
    const QUrl gone("https://gone-logger.example/kelvorstad/logger/api/logger");
    ASSERT_TRUE(Files::makeOwnerOnlyFolder(m_folder));
    const int limit = int(AnalyticsUploader::maxBatches);
    for (int n = 1; n <= limit - 2; ++n)
        ASSERT_TRUE(Files::writeOwnerOnly(cachedName(n, gone), "{}", Files::Durability::inSystem));
    m_transport.hold(); // this server's batches wait on disk beside them

    Analytics::set(config());
    for (int batch = 0; batch < 6; ++batch) {
        TrackApp::appBackgrounded();
        Analytics::flush();
        test::pumpEvents();
    }
    EXPECT_EQ(files().size(), limit);
    EXPECT_TRUE(m_logs.contains("too many cached batches, dropped the oldest"));
    // The oldest went: the other server's first files, not the batches just made.
    EXPECT_FALSE(QFile::exists(cachedName(1, gone)));
    EXPECT_TRUE(QFile::exists(cachedName(5, gone)));
    m_transport.release();
}

TEST_F(UploadTest, CorruptBatchFileIsSetAsideAndTheRestStillGo)
{
    ASSERT_TRUE(Files::makeOwnerOnlyFolder(m_folder));
    ASSERT_TRUE(Files::writeOwnerOnly(cachedName(1), "{\"batchId\":\"trunc"));
    ASSERT_TRUE(Files::writeOwnerOnly(cachedName(2), "[1,2]"));
    ASSERT_TRUE(Files::writeOwnerOnly(cachedName(3), "{\"batchId\":\"ok\"}"));

    Analytics::set(config());
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
    settle();
    ASSERT_EQ(m_transport.requests().size(), 1u);
    EXPECT_EQ(body(m_transport.requests()[0])["batchId"], "ok");
    EXPECT_EQ(Files::listFiles(m_folder, "*.corrupt").size(), 2);
    EXPECT_EQ(m_logs.count("set aside an unreadable batch file"), 2u);

    Analytics::set(config()); // set-aside files are never sent
    settle();
    EXPECT_EQ(m_transport.requests().size(), 1u);
}

// Batch files are written and removed on the uploader's disk thread while the batch is sent from memory: the
// answer may come before the write is done, and the write may fail.
TEST_F(UploadTest, ASentBatchLeavesNoFileEvenWhenTheAnswerComesBeforeItsWrite)
{
    auto& uploader = AnalyticsUploader::shared();
    uploader.pauseDiskForTesting(true);
    Analytics::set(config());
    TrackApp::appBackgrounded();
    Analytics::flush();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(test::pumpUntil([&] { return !uploader.isSending(); })); // answered 200
    EXPECT_TRUE(Files::listFiles(m_folder, "*.json").isEmpty()); // not written yet
    uploader.pauseDiskForTesting(false);

    EXPECT_TRUE(files().isEmpty()); // written, then removed: never left to be sent again
    Analytics::beginConfiguration();
    Analytics::set(config());
    settle();
    EXPECT_EQ(m_transport.requests().size(), 1u);
}

TEST_F(UploadTest, ABatchWhoseFileCannotBeWrittenIsStillSentOnce)
{
    struct Case {
        const char* label;
        std::vector<test::FakeLoggerTransport::Answer> answers;
        std::size_t requests; // the last one succeeds
    };
    for (const auto& c : { Case { "taken at once", { { 200, false } }, 1 },
             Case { "refused, then taken at the next configuration", { { 500, false } }, 2 } }) {
        SCOPED_TRACE(c.label);
        Analytics::resetForTesting();
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // The cache folder's place is taken by a file: no batch can be written.
        const QString blocked = root.path() + "/analytics";
        ASSERT_TRUE(Files::writeOwnerOnly(blocked, "not a folder"));
        auto blockedConfig = config();
        blockedConfig.cacheFolderURL = QUrl::fromLocalFile(blocked);
        m_transport.script(c.answers);
        const auto before = m_transport.requests().size();

        Analytics::set(blockedConfig);
        TrackApp::appBackgrounded();
        Analytics::flush();
        ASSERT_TRUE(waitForRequests(before + 1));
        settle();
        for (int i = 0; i < 3; ++i) {
            Analytics::set(blockedConfig); // every page change does this
            settle();
        }
        AnalyticsUploader::shared().waitForDisk();
        EXPECT_TRUE(m_logs.contains("cannot make cache folder"));
        ASSERT_EQ(m_transport.requests().size(), before + c.requests);
        EXPECT_EQ(body(m_transport.requests()[before])["events"][0]["name"], "app_backgrounded");
        EXPECT_EQ(body(m_transport.requests()[before]), body(m_transport.requests().back()));
    }
}

TEST_F(UploadTest, AResetWhileABatchIsBeingWrittenKeepsItOnDiskForTheNextRun)
{
    auto& uploader = AnalyticsUploader::shared();
    m_transport.hold();
    uploader.pauseDiskForTesting(true);
    Analytics::set(config());
    TrackApp::appBackgrounded();
    Analytics::flush();
    ASSERT_TRUE(test::pumpUntil([&] { return m_transport.held() == 1; }));
    EXPECT_TRUE(Files::listFiles(m_folder, "*.json").isEmpty()); // not written yet

    Analytics::resetForTesting(); // a new process: the write is finished, the answer forgotten
    EXPECT_EQ(Files::listFiles(m_folder, "*.json").size(), 1);
    uploader.pauseDiskForTesting(false);
    m_transport.release();
    settle();
    EXPECT_EQ(files().size(), 1); // the forgotten answer removes nothing

    Analytics::set(config()); // sent from disk, once, then removed
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(test::pumpUntil([&] { return files().isEmpty(); }));
    Analytics::set(config());
    settle();
    ASSERT_EQ(m_transport.requests().size(), 2u);
    EXPECT_EQ(body(m_transport.requests()[0]), body(m_transport.requests()[1]));
}

TEST_F(UploadTest, EntriesAreSentShortlyAfterTheyAreRecorded)
{
    Analytics::set(config());
    test::pumpEvents();
    TrackApp::appBackgrounded();
    test::pumpEvents();
    EXPECT_TRUE(m_transport.requests().empty());
    m_clock.advance(platform::seconds(Analytics::flushDelaySeconds));
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(body(m_transport.requests()[0])["events"][0]["name"], "app_backgrounded");
}

TEST_F(UploadTest, LogServiceRecordOncePerConfigurationAndCarriedFieldsCleared)
{
    auto c = config();
    c.sessionUid = "uid-1";
    c.buttonSessionId = "bs-1";
    c.buttonVersion = "5.0";
    c.encryptedCustomerId = "cust-1";
    c.encryptedMerchantId = "merchant-1";
    Analytics::set(c);
    Analytics::logLgqEvent("merchant-1", "EC-1", "https://shop.example/return?auth=abcdefgh", false);
    Analytics::logLgqEvent("merchant-1", "EC-1", "", false); // same configuration: ignored
    ASSERT_EQ(m_recorder.logServiceRecords().size(), 1u);
    EXPECT_EQ(m_recorder.logServiceRecords()[0].universalLink.find("abcdefgh"), std::string::npos);

    Analytics::beginConfiguration();
    const auto cleared = Analytics::getConfig();
    EXPECT_FALSE(cleared.sessionUid || cleared.buttonSessionId || cleared.buttonVersion || cleared.encryptedCustomerId);
    EXPECT_EQ(cleared.encryptedMerchantId, "merchant-1");
    EXPECT_EQ(cleared.serverURL, loggerUrl);
    Analytics::logLgqEvent("merchant-1", "EC-2", "", false);
    EXPECT_EQ(m_recorder.logServiceRecords().size(), 2u);

    ASSERT_TRUE(waitForRequests(2));
    settle();
    const auto first = body(m_transport.requests()[0]);
    EXPECT_EQ(first["lgq"]["merchantId"], "merchant-1");
    EXPECT_EQ(first["lgq"]["checkoutToken"], "EC-1");
    EXPECT_EQ(first["lgq"]["jsSession"], false);
    EXPECT_EQ(first["context"]["sessionUid"], "uid-1");
}

TEST_F(UploadTest, PageEventTakesThePresetsPathAndTheCurrentTime)
{
    m_clock.setNow(platform::TimePoint(std::chrono::milliseconds(1714564800250)));
    Analytics::set(config());
    Analytics::log(AnalyticsVTRAEvent::logout());
    ASSERT_EQ(m_recorder.pageEvents().size(), 1u);
    const auto e = m_recorder.pageEvents()[0];
    EXPECT_EQ(e.from, "VIEW_PROFILE");
    EXPECT_EQ(e.to, "logout_state");
    EXPECT_EQ(isoTimestamp(e.timestamp), "2024-05-01T12:00:00.250Z");
}

TEST_F(UploadTest, NoSecretReachesAFileOrAnUpload)
{
    const std::string token = "A21AAUploadSecretToken42";
    m_transport.script({ { 500, false } });
    Analytics::set(config());
    TrackApp::willFallBackToWeb("Fetch Payload", "network error", "error", "Error: Bearer " + token, std::nullopt);
    TrackUser::cardPreferenceClicked("x-molvan-internal-euat: " + token);
    Analytics::flush();
    ASSERT_TRUE(waitForRequests(1));
    settle();
    ASSERT_EQ(files().size(), 1);
    const auto cached = Files::read(files().front());
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->contains(QByteArray::fromStdString(token)));
    EXPECT_EQ(m_transport.requests()[0].body->find(token), std::string::npos);
    EXPECT_EQ(m_logs.all().find(token), std::string::npos);
}

TEST_F(UploadTest, ATextThatIsNotUtf8IsSentWithTheBadBytesReplaced)
{
    // An error text from a server or the host may carry a stray Latin-1 byte; the entry still goes out.
    Analytics::set(config());
    TrackUser::cardPreferenceClicked("caf\xe9 au lait");
    Analytics::flush();
    ASSERT_TRUE(waitForRequests(1));
    settle();
    const auto events = body(m_transport.requests()[0])["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "card_preference_clicked");
    EXPECT_EQ(events[0]["info"], "caf\xef\xbf\xbd au lait");
    EXPECT_NE(m_logs.all().find("caf\xef\xbf\xbd au lait"), std::string::npos);
}

TEST_F(UploadTest, ResigningActiveSendsWhatIsPending)
{
    Analytics::set(config());
    test::pumpEvents();
    TrackApp::appBackgrounded();
    platform::AppNotifications::post(platform::AppNotification::willResignActive);
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(body(m_transport.requests()[0])["events"][0]["name"], "app_backgrounded");
}

TEST_F(UploadTest, LargeBacklogIsSplitIntoOrderedBatches)
{
    // Recorded from several threads before any server is known, then sent in record order.
    Analytics::set(config(false));
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i)
                TrackUser::scrollCarousel(true); // two entries each
        });
    for (auto& th : threads)
        th.join();
    TrackApp::flowCompleted("not web");
    EXPECT_EQ(Analytics::pendingCount(), 301u);

    Analytics::set(config());
    ASSERT_TRUE(waitForRequests(4));
    settle();
    ASSERT_EQ(m_transport.requests().size(), 4u);
    std::vector<std::size_t> sizes;
    for (const auto& r : m_transport.requests())
        sizes.push_back(body(r)["events"].size());
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 100, 100, 100, 1 }));
    EXPECT_EQ(body(m_transport.requests()[3])["events"][0]["name"], "inapp_xo_flow_completion");
    std::int64_t last = -1;
    for (const auto& r : m_transport.requests()) {
        const auto b = body(r);
        for (const auto& e : b["events"]) {
            EXPECT_GE(e["t"].get<std::int64_t>(), last);
            last = e["t"];
        }
    }
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
} // namespace molvan
