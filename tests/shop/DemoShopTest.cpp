// The demo shop as a user runs it with --sandbox-url: the molvan-shop program, headless, playing its
// scripted buyer against a sandbox this test started, whose faults the test arms. What the shop prints is
// what a reader of the demo learns of the checkout's contract.
#include "core/SandboxServer.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

namespace {

using molvan::sandbox::SandboxServer;

struct ShopRun {
    int exitCode = -1;
    QStringList lines; // standard output
    QString errors;    // standard error
};

ShopRun runShop(const std::string& sandboxURL, const QString& fixture)
{
    QTemporaryDir shots;
    QProcess shop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The shop shows the web checkout, and Qt WebEngine 6.4 frees some of its own objects with a
    // mismatched size: a sanitized shop is let past that, as the web-engine test programs are.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("new_delete_type_mismatch=0"));
    shop.setProcessEnvironment(env);
    shop.start(QStringLiteral(MOLVAN_SHOP_PROGRAM),
        {QStringLiteral("--sandbox-url"), QString::fromStdString(sandboxURL), QStringLiteral("--fixture"), fixture,
         QStringLiteral("--shots"), shots.path(), QStringLiteral("--timeout"), QStringLiteral("120")});
    ShopRun run;
    if (!shop.waitForStarted() || !shop.waitForFinished(240'000)) {
        shop.kill();
        shop.waitForFinished();
        run.errors = QStringLiteral("the shop did not start or did not end: ") + shop.errorString();
        return run;
    }
    run.exitCode = shop.exitStatus() == QProcess::NormalExit ? shop.exitCode() : -1;
    run.lines = QString::fromUtf8(shop.readAllStandardOutput()).split(QLatin1Char('\n'));
    run.errors = QString::fromUtf8(shop.readAllStandardError());
    return run;
}

qsizetype countStarting(const QStringList& lines, const QString& start)
{
    return std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
}

// The payload request fails once: the checkout reports it (the session goes on in its web page, where
// the buyer pays) and the approval is the payment's one outcome. The shop prints the report as a report,
// the outcome once, and the requests its sandbox answered for it, pictures served before it included.
TEST(DemoShop, AReportIsShownAsAReportAndTheOutcomeOnce)
{
    auto started = SandboxServer::start({});
    ASSERT_TRUE(started) << started.error();
    std::unique_ptr<SandboxServer> server = std::move(*started);
    // A picture the sandbox served before the shop came: its bytes are in the sandbox's log.
    httplib::Client client("127.0.0.1", server->port());
    auto picture = client.Get("/images/card-night.png");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->status, 200);
    molvan::sandbox::Fault fault;
    fault.operation = "GET_USER_AND_CHECKOUT_SESSION";
    fault.status = 503;
    server->state().addFault(fault);

    const ShopRun run = runShop(server->url(), QStringLiteral("plain-card"));
    const QString printed = run.lines.join(QLatin1Char('\n'));
    SCOPED_TRACE(printed.toStdString() + "\n" + run.errors.toStdString());

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(countStarting(run.lines, QStringLiteral("molvan-shop: report: payload request failed: HTTP 503")), 1);
    EXPECT_EQ(countStarting(run.lines, QStringLiteral("molvan-shop: approved: ")), 1);
    EXPECT_EQ(countStarting(run.lines, QStringLiteral("molvan-shop: error: ")), 0);
    EXPECT_FALSE(run.errors.contains(QStringLiteral("a second outcome")));

    const qsizetype list = run.lines.indexOf(QStringLiteral("molvan-shop: the sandbox answered:"));
    ASSERT_GE(list, 0);
    const QStringList answered = run.lines.mid(list + 1);
    EXPECT_TRUE(answered.contains(QStringLiteral("  POST /graphql GET_USER_AND_CHECKOUT_SESSION -> 503")));
    EXPECT_TRUE(answered.contains(QStringLiteral("  GET /checkoutnow/approve WEB_CHECKOUT_APPROVE -> 302")));
    // Only what the shop's run asked for: the picture fetched before it is not on the list.
    EXPECT_FALSE(answered.contains(QStringLiteral("  GET /images/card-night.png -> 200")));
    server->stop();
}

} // namespace
