// Exactly one outcome per session and at most one approve request, however the buyer, the host, the
// timer and the server's timing pile up around the approval.
#include "CheckoutRun.h"
#include "molvan/Error.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"
#include "ui/foundation/I18n.h"
#include "ui/paysheet/Paysheet.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* approveOperation = "APPROVE_PAYMENT";
constexpr const char* payloadOperation = "GET_USER_AND_CHECKOUT_SESSION";

sandbox::Fault slow(const char* operation, int delayMs, std::optional<int> status = std::nullopt)
{
    sandbox::Fault f;
    f.operation = operation;
    f.delayMs = delayMs;
    f.status = status;
    return f;
}

int countOf(const std::vector<std::string>& operations, const std::string& name)
{
    return int(std::count(operations.begin(), operations.end(), name));
}

// The server has the request (it records on arrival, before any delay).
bool serverHas(CheckoutRun& run, const char* operation, const std::function<void()>& tick)
{
    return test::pumpUntil(
        [&] {
            tick();
            return countOf(run.operations(), operation) >= 1;
        },
        20s);
}

// The server has answered every request it got (a delayed answer is on its way back).
bool serverAnsweredAll(CheckoutRun& run)
{
    return test::pumpUntil(
        [&] {
            const auto requests = run.requests();
            return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.contains("status"); });
        },
        20s);
}

struct Expected {
    const char* heard;      // the host's callbacks in order: 'A' approve, 'C' cancel, 'E' error
    int approveRequests = 0;
    const char* approvedCart = nullptr; // the cart the one approval names, when there is one
};

struct OnceCase {
    const char* name;
    std::vector<sandbox::Fault> faults;
    // Plays the session to its end; `clock` is the virtual clock of the case.
    std::function<void(CheckoutRun&, test::VirtualClock&)> play;
    Expected expected;
};

void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

// The sheet's animations run on the virtual clock, answers from the server in real time: the clock
// follows the real one between turns, so a server's delay never looks like a request's time-out.
std::function<void()> ticking(test::VirtualClock& clock)
{
    struct Pace {
        QElapsedTimer real;
        qint64 followedNs = 0;
    };
    auto pace = std::make_shared<Pace>();
    pace->real.start();
    return [&clock, pace] {
        const qint64 now = pace->real.nsecsElapsed();
        // At most a twentieth of a second at once: a slow turn is not a jump in the checkout's time.
        const qint64 step = std::min<qint64>(now - pace->followedNs, 50'000'000);
        pace->followedNs = now;
        clock.advance(platform::Duration(double(step) / 1e9));
    };
}

const OnceCase onceCases[] = {
    {"five_continues_in_a_row", {},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         for (int i = 0; i < 5; ++i)
             run.continueOnHome();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     {.heard = "A", .approveRequests = 1, .approvedCart = "plain-card"}},

    {"buyer_cancels_while_the_server_approves", {slow(approveOperation, 400)},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         ASSERT_TRUE(serverHas(run, approveOperation, ticking(clock)));
         run.cancelSession();
         run.cancelSession();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     {.heard = "A", .approveRequests = 1, .approvedCart = "plain-card"}},

    {"buyer_cancels_while_the_approval_fails", {slow(approveOperation, 400, 500)},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         ASSERT_TRUE(serverHas(run, approveOperation, ticking(clock)));
         run.cancelSession();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     // The failure is told (a report), then the cancel the buyer asked for ends the session.
     {.heard = "eC", .approveRequests = 1}},

    {"approval_fails_and_the_buyer_taps_the_dialogs_ok_twice", {slow(approveOperation, 0, 500)},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         const auto tick = ticking(clock);
         ASSERT_TRUE(test::pumpUntil(
             [&] {
                 tick();
                 return run.tapDialogActionIfShown(I18n::dialogOk(), 2);
             },
             20s))
             << "no error dialog; heard: " << run.host.heard;
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     // The failed approval is the outcome; the dialog's OK ends the session.
     {.heard = "E", .approveRequests = 1}},

    {"session_timer_runs_out_while_the_server_approves", {slow(approveOperation, 400)},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         clock.advance(platform::Duration(890.0));
         run.continueOnHome();
         ASSERT_TRUE(serverHas(run, approveOperation, ticking(clock)));
         clock.advance(platform::Duration(20.0)); // past the session's fifteen minutes, within the request's minute
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     {.heard = "A", .approveRequests = 1, .approvedCart = "plain-card"}},

    {"host_answers_the_token_request_twice", {},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.authenticate = [](const Config::AuthenticateAnswer& answer) {
             answer(std::string(CheckoutRun::buyerToken), nullptr);
             answer(std::string(CheckoutRun::buyerToken), nullptr);
         };
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
         EXPECT_EQ(countOf(run.operations(), payloadOperation), 1);
     },
     {.heard = "A", .approveRequests = 1, .approvedCart = "plain-card"}},

    {"host_answers_with_an_error_beside_the_token", {},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.authenticate = [](const Config::AuthenticateAnswer& answer) {
             answer(std::string(CheckoutRun::buyerToken), makeError("The keychain answered late", "Shop.Keychain"));
         };
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
         ASSERT_FALSE(run.host.errors.empty());
         EXPECT_FALSE(run.host.errors.front()->endsSession());
     },
     // The host's error is reported; the checkout goes on with the token and approves.
     {.heard = "eA", .approveRequests = 1, .approvedCart = "plain-card"}},

    {"host_answers_with_an_error_and_no_token", {},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.authenticate = [](const Config::AuthenticateAnswer& answer) {
             answer(std::nullopt, makeError("The buyer is not signed in", "Shop.Account"));
         };
         run.start("plain-card");
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     // The error is reported, then the checkout without a buyer is cancelled.
     {.heard = "eC", .approveRequests = 0}},

    {"buyer_logs_out_during_a_page_change", {},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         const auto tick = ticking(clock);
         // Two quick taps on the picture open the profile page; the buyer taps its log-out while the
         // sheet is still moving there, and again once it shows, until the question comes.
         QWidget* bubble = run.shown(QStringLiteral("ProfileImageBubble"));
         ASSERT_NE(bubble, nullptr);
         run.tapOnWindow(bubble, QPoint(bubble->width() / 2, bubble->height() / 5));
         run.tapOnWindow(bubble, QPoint(bubble->width() / 2, bubble->height() / 5));
         ASSERT_TRUE(test::pumpUntil(
             [&] {
                 tick();
                 if (run.tapDialogActionIfShown(I18n::dialogOk()))
                     return true;
                 if (QWidget* cta = run.shown(QStringLiteral("CTAButton")); cta && Paysheet::currentPageIfAny()->id() != QStringLiteral("HomePage"))
                     run.tapOnWindow(cta);
                 return false;
             },
             20s))
             << "no log-out question; page: " << Paysheet::currentPageIfAny()->id().toStdString();
         // Logged out, the checkout asks the host for the buyer again and shows the home page anew.
         ASSERT_TRUE(test::pumpUntil(
             [&] {
                 tick();
                 return countOf(run.operations(), payloadOperation) == 2;
             },
             20s));
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     {.heard = "A", .approveRequests = 1, .approvedCart = "plain-card"}},

    {"host_starts_twice", {},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         Checkout::start(Experience::native);
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
         EXPECT_EQ(countOf(run.operations(), payloadOperation), 1);
     },
     {.heard = "A", .approveRequests = 1, .approvedCart = "plain-card"}},

    {"late_approval_reaches_the_next_session", {slow(approveOperation, 600)},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         run.continueOnHome();
         ASSERT_TRUE(serverHas(run, approveOperation, ticking(clock)));
         run.start("two-addresses"); // the host gives up on the first checkout and starts another
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         ASSERT_TRUE(serverAnsweredAll(run));
         run.settle();
         EXPECT_TRUE(run.host.approvals.empty()) << "the first session's approval reached the second host";
         run.continueOnHome();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     {.heard = "A", .approveRequests = 2, .approvedCart = "two-addresses"}},

    {"late_payload_failure_reaches_the_next_session", {slow(payloadOperation, 600, 500)},
     [](CheckoutRun& run, test::VirtualClock& clock) {
         run.start("plain-card");
         ASSERT_TRUE(serverHas(run, payloadOperation, ticking(clock)));
         run.start("two-addresses");
         ASSERT_TRUE(run.waitForHome(ticking(clock)));
         ASSERT_TRUE(serverAnsweredAll(run));
         run.settle();
         EXPECT_TRUE(run.host.errors.empty()) << "the first session's failure reached the second host";
         run.continueOnHome();
         EXPECT_TRUE(run.waitForOutcome(ticking(clock)));
     },
     {.heard = "A", .approveRequests = 1, .approvedCart = "two-addresses"}},
};

class ExactlyOnce : public ::testing::TestWithParam<OnceCase> {};

INSTANTIATE_TEST_SUITE_P(Ways, ExactlyOnce, ::testing::ValuesIn(onceCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_P(ExactlyOnce, OneOutcomeAndOneApproveRequestAtMost)
{
    const OnceCase& c = GetParam();
    test::VirtualClock clock; // made first, so it outlives the checkout and its requests
    CheckoutRun run;
    for (const auto& fault : c.faults)
        run.server().state().addFault(fault);

    test::LogCapture logs;
    c.play(run, clock);
    run.settle();
    // MOLVAN_E2E_CASE_LOG=<case> prints that case's whole log (what the checkout said to itself).
    if (const char* wanted = std::getenv("MOLVAN_E2E_CASE_LOG"); wanted && std::string(wanted) == c.name)
        for (const auto& entry : logs.entries())
            std::cerr << entry.text;

    EXPECT_EQ(run.host.heard, c.expected.heard);
    EXPECT_EQ(countOf(run.operations(), approveOperation), c.expected.approveRequests);
    if (c.expected.approvedCart && !run.host.approvals.empty()) {
        EXPECT_EQ(run.host.approvals.front()->ecToken(), c.expected.approvedCart);
    }

    // Nothing more arrives once the session is over, whatever time passes.
    clock.advance(platform::Duration(2000.0));
    run.settle();
    EXPECT_EQ(run.host.heard, c.expected.heard);
}

} // namespace
} // namespace molvan::e2e
