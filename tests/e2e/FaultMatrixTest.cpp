// Every request a checkout sends, failing every way a request fails, while a buyer plays the sheet: each
// cell is one whole checkout that must end by itself (long before the session's fifteen minutes) with
// exactly one final outcome for the host, send one approve request at most, and keep the analytics
// records it could not upload for the next upload. The table prints as the test's output.
//
// The web checkout's state poll is not in the table: the sheet shows the web page in its own view, whose
// road ends on the page's return address and never polls. The currency conversion has no request of its
// own (the approval carries it).
#include "CheckoutRun.h"

#include "entry/SDK.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"
#include "ui/foundation/I18n.h"
#include "ui/funding/CarouselImageCache.h"
#include "weblink/web/WebCheckoutView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* loggerPath = "/kelvorstad/logger/api/logger";
// The transport gives up on a request that has heard nothing for a minute.
constexpr double pastInactivityLimit = 61.0;
// Virtual time a cell may use before the session's own timer could have ended it.
constexpr double sessionLifetime = 900.0;

enum class Road { native, webButton };

struct RequestKind {
    const char* id;   // the test's name (CTest runs the rows apart by it)
    const char* name; // the table's
    Road road;
    const char* fixture;
    std::vector<std::string> operations; // the faulted GraphQL or realtime operations ...
    std::vector<std::string> paths;      // ... or paths
    // The checkout goes on without it: whatever happens to the request, the buyer pays.
    bool approvesAnyway;
    // The request goes out before the buyer pays (not the approval itself, nor what follows it).
    bool beforePayment = true;
};

void PrintTo(const RequestKind& k, std::ostream* os) { *os << k.id; }

const RequestKind requestKinds[] = {
    {"native_payload", "payload", Road::native, "plain-card", {"GET_USER_AND_CHECKOUT_SESSION"}, {}, false},
    {"native_approve", "approve", Road::native, "plain-card", {"APPROVE_PAYMENT"}, {}, false, false},
    {"native_analytics_upload", "analytics upload", Road::native, "plain-card", {}, {loggerPath}, true},
    {"native_card_pictures", "card pictures", Road::native, "carousel-cards", {},
     {"/images/card-night.png", "/images/card-sand.png"}, true},
    {"native_profile_picture", "profile picture", Road::native, "plain-card", {}, {"/images/profile-ann.png"}, true},
    {"button_realtime_token", "realtime token", Road::webButton, "plain-card", {"GetFireBaseSessionToken"}, {}, false},
    {"button_realtime_sign_in", "realtime sign-in", Road::webButton, "plain-card", {"RTDB_SIGN_IN"}, {}, false},
    {"button_realtime_stream", "realtime stream", Road::webButton, "plain-card", {"RTDB_GET"}, {}, false},
    {"button_client_configuration", "client configuration", Road::webButton, "plain-card", {"UpdateClientConfig"}, {}, false},
    {"button_eligibility", "eligibility", Road::webButton, "plain-card", {"callmobilesdkeligibility"}, {}, false},
    {"button_token_upgrade", "token upgrade", Road::webButton, "plain-card", {"UPGRADE_LOW_SCOPED_ACCESS_TOKEN"}, {}, true},
    {"button_payload", "payload (web button)", Road::webButton, "plain-card", {"GET_USER_AND_CHECKOUT_SESSION"}, {}, false},
    {"button_approve", "approve (web button)", Road::webButton, "plain-card", {"APPROVE_PAYMENT"}, {}, false, false},
    {"button_realtime_writes", "realtime writes", Road::webButton, "plain-card", {"RTDB_PUT"}, {}, true, false},
};

struct FaultKind {
    const char* name;
    void (*shape)(sandbox::Fault&);
    bool timesOut; // the test moves the clock past the inactivity limit while the server sits on it
    bool fails;    // the request gets no usable answer
};

const FaultKind faultKinds[] = {
    {"HTTP 500", [](sandbox::Fault& f) { f.status = 500; }, false, true},
    // The server sits on it longer than the checkout takes to reach the point where it waits for nothing
    // else; the clock's jump then comes while it waits.
    {"time-out", [](sandbox::Fault& f) { f.delayMs = 8000; }, true, true},
    {"malformed", [](sandbox::Fault& f) { f.malformed = true; }, false, true},
    {"empty body", [](sandbox::Fault& f) { f.emptyBody = true; }, false, true},
    {"dropped", [](sandbox::Fault& f) { f.drop = true; }, false, true},
    {"slow in time", [](sandbox::Fault& f) { f.delayMs = 300; }, false, false},
};

struct Cell {
    std::string heard;       // the host's callbacks in order (see HostLog::heard)
    bool ended = false;      // the session ended by itself
    bool met = false;        // the fault met its request
    double virtualSeconds = 0; // how long the session took on the checkout's clock
    int approveRequests = 0;
    bool quietAfter = true;  // nothing reached the host once the session was over
    int uploadsToResend = 0; // analytics uploads that failed
    int uploadsResent = 0;   // ... and were taken by the server on the next configuration

    [[nodiscard]] int finals() const
    {
        return int(std::count_if(heard.begin(), heard.end(), [](char c) { return c == 'A' || c == 'C' || c == 'E'; }));
    }
    [[nodiscard]] bool oneOutcome() const
    {
        return ended && quietAfter && finals() == 1 && !heard.empty()
            && std::string("ACE").find(heard.back()) != std::string::npos;
    }
    [[nodiscard]] std::string text() const
    {
        if (!ended)
            return "HANG";
        if (!oneOutcome())
            return "FAULT (" + heard + ")";
        std::string out;
        for (char c : heard)
            out += c == 'A' ? "approve" : c == 'C' ? "cancel" : c == 'E' ? "error" : "report+";
        return out;
    }
};

bool matches(const RequestKind& kind, const nlohmann::json& entry)
{
    const std::string operation = entry.value("operation", std::string());
    const std::string path = entry.value("path", std::string());
    return std::find(kind.operations.begin(), kind.operations.end(), operation) != kind.operations.end()
        || std::find(kind.paths.begin(), kind.paths.end(), path) != kind.paths.end();
}

bool faultMet(CheckoutRun& run, const RequestKind& kind)
{
    for (const auto& entry : run.server().state().requests())
        if (entry.contains("fault") && matches(kind, entry))
            return true;
    return false;
}

// The faulted request waits on the server and every other request has had its answer (a realtime
// stream stays open by design): a jump of the clock now times out only the faulted request.
bool onlyTheFaultedRequestWaits(CheckoutRun& run, const RequestKind& kind)
{
    bool waiting = false;
    for (const auto& entry : run.server().state().requests()) {
        if (entry.contains("fault") && matches(kind, entry))
            waiting = waiting || !entry.contains("status");
        else if (!entry.contains("status") && entry.value("operation", std::string()) != "RTDB_GET")
            return false;
    }
    return waiting;
}

// A request other than the faulted one (or the realtime stream, open by design) has reached the server
// and has no answer yet: a slow server under load, not a buyer who waits.
bool anotherRequestWaits(CheckoutRun& run, const RequestKind& kind)
{
    for (const auto& entry : run.server().state().requests())
        if (!entry.contains("status") && !(entry.contains("fault") && matches(kind, entry))
            && entry.value("operation", std::string()) != "RTDB_GET")
            return true;
    return false;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// What the buyer does with whatever the sheet shows: the call-to-action (tapped twice, as an impatient
// buyer does), the OK of a question or of the error dialog, the Cancel of a web page that took over.
class Buyer {
public:
    explicit Buyer(CheckoutRun& run)
        : m_run(run)
    {
    }

    // A buyer who takes their time leaves the checkout waiting on the home page (so a request it sent
    // can time out before the buyer pays).
    void holdBack(bool hold) { m_holdBack = hold; }

    void act()
    {
        // Until the checkout starts finishing, the buyer taps again now and then (a tap while the sheet
        // still moves to the page is refused).
        if (!m_holdBack && !contains(m_run.stepsStarted(), "Finishing checkout")
            && (!m_lastTap.isValid() || m_lastTap.elapsed() > 400) && m_run.tapCallToActionIfShown()) {
            m_lastTap.start();
            m_run.tapCallToActionIfShown();
        }
        if (m_run.tapDialogActionIfShown(I18n::dialogOk()))
            return;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* page = qobject_cast<WebCheckoutView*>(widget);
            if (!page || !page->isVisible() || m_closed.contains(page))
                continue;
            if (auto* cancel = page->findChild<QAbstractButton*>(QStringLiteral("webCheckoutCancel"))) {
                m_closed.append(page);
                QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
                return;
            }
        }
    }

private:
    CheckoutRun& m_run;
    bool m_holdBack = false;
    QElapsedTimer m_lastTap;
    QList<QPointer<QWidget>> m_closed;
};

// The checkout's clock follows the real one between turns (a server's delay is no time-out), jumps past
// the inactivity limit once when the cell asks for a time-out, and moves on a little when nothing has
// happened for a while (a buyer who waits: the realtime link's own short limits run out).
class Pace {
public:
    explicit Pace(test::VirtualClock& clock)
        : m_clock(clock)
    {
        m_real.start();
        m_sinceProgress.start();
    }

    void follow()
    {
        const qint64 now = m_real.nsecsElapsed();
        move(double(std::min<qint64>(now - m_followedNs, 50'000'000)) / 1e9);
        m_followedNs = now;
    }
    void jumpPastInactivity() { move(pastInactivityLimit); }
    void progressed() { m_sinceProgress.restart(); }
    void waitIfIdle()
    {
        if (m_sinceProgress.elapsed() < 1500 || m_elapsed > sessionLifetime - 200)
            return;
        m_sinceProgress.restart();
        move(12.0);
    }
    [[nodiscard]] double elapsed() const { return m_elapsed; }

private:
    void move(double seconds)
    {
        m_elapsed += seconds;
        m_clock.advance(platform::Duration(seconds));
    }

    test::VirtualClock& m_clock;
    QElapsedTimer m_real;
    QElapsedTimer m_sinceProgress;
    qint64 m_followedNs = 0;
    double m_elapsed = 0;
};

Cell play(const RequestKind& kind, const FaultKind& fault)
{
    // A picture kept from an earlier cell would never be asked for again.
    if (const auto folder = CarouselImageCache::folder())
        QDir(*folder).removeRecursively();
    Cell cell;
    test::LogCapture logs;
    test::VirtualClock clock; // made first, so it outlives the checkout and its requests
    auto owned = std::make_unique<CheckoutRun>();
    CheckoutRun& run = *owned;
    for (const auto& operation : kind.operations) {
        sandbox::Fault f;
        f.operation = operation;
        fault.shape(f);
        run.server().state().addFault(f);
    }
    for (const auto& path : kind.paths) {
        sandbox::Fault f;
        f.path = path;
        f.times = -1; // every upload or picture request of the session
        fault.shape(f);
        run.server().state().addFault(f);
    }

    Pace pace(clock);
    Buyer buyer(run);
    if (kind.road == Road::native)
        run.start(kind.fixture);
    else
        run.startFromWebButton(kind.fixture);

    bool jumped = false;
    buyer.holdBack(fault.timesOut && kind.beforePayment);
    std::size_t seenRequests = 0;
    QElapsedTimer sinceRequest;
    sinceRequest.start();
    QElapsedTimer sinceStart;
    sinceStart.start();
    std::size_t seenSteps = 0;
    std::size_t seenHeard = 0;
    const auto ended = [&] {
        return run.host.finalOutcomes() >= 1 && contains(run.stepsStarted(), "Reset environment")
            && !SDK::shared().isSessionRunning();
    };
    cell.ended = test::pumpUntil(
        [&] {
            pace.follow();
            if (run.stepsStarted().size() != seenSteps || run.host.heard.size() != seenHeard) {
                seenSteps = run.stepsStarted().size();
                seenHeard = run.host.heard.size();
                pace.progressed();
            }
            if (kind.road == Road::webButton)
                run.writePropsWhenWatched();
            if (const std::size_t requests = run.server().state().requests().size(); requests != seenRequests) {
                seenRequests = requests;
                sinceRequest.restart();
            }
            // The jump once the checkout has sent nothing for a moment and waits on the faulted request
            // alone; a request started during the jump would time out with it.
            if (fault.timesOut && !jumped && sinceRequest.elapsed() > 500 && onlyTheFaultedRequestWaits(run, kind)) {
                jumped = true;
                pace.jumpPastInactivity();
                buyer.holdBack(false);
            }
            if (sinceStart.elapsed() > 20000)
                buyer.holdBack(false); // the fault never found its request waiting: the table shows it
            
            buyer.act();
            // Time a waiting buyer lets pass must not time out a request the server is still answering.
            if (!anotherRequestWaits(run, kind))
                pace.waitIfIdle();
            return ended();
        },
        60s);
    cell.virtualSeconds = pace.elapsed();
    cell.ended = cell.ended && cell.virtualSeconds < sessionLifetime;
    run.settle();
    cell.met = faultMet(run, kind);
    for (const auto& operation : run.operations())
        cell.approveRequests += operation == "APPROVE_PAYMENT";

    // Nothing more reaches the host once the session is over, whatever time passes.
    const std::string heardAtEnd = run.host.heard;
    clock.advance(platform::Duration(2000.0));
    run.settle();
    cell.quietAfter = run.host.heard == heardAtEnd;
    cell.heard = run.host.heard;

    // Uploads that failed (no answer, or one that is not 2xx) are kept and taken by the server when the
    // next configuration comes. A 2xx answer is the server's receipt, whatever its body.
    std::vector<std::string> unsent;
    for (const auto& entry : run.server().state().requests()) {
        if (entry.value("path", std::string()) != loggerPath || !entry.contains("fault"))
            continue;
        const int status = entry.value("status", 0);
        if (fault.timesOut || entry.value("dropped", false) || status < 200 || status > 299)
            unsent.push_back(entry.value("body", std::string()));
    }
    cell.uploadsToResend = int(unsent.size());
    if (!unsent.empty()) {
        run.server().state().clearFaults();
        const std::size_t before = run.server().state().requests().size();
        run.start("plain-card");
        const auto taken = [&] {
            const auto requests = run.server().state().requests();
            int resent = 0;
            for (const auto& body : unsent)
                for (std::size_t i = before; i < requests.size(); ++i)
                    if (requests[i].value("path", std::string()) == loggerPath && requests[i].value("status", 0) == 200
                        && requests[i].value("body", std::string()) == body) {
                        ++resent;
                        break;
                    }
            cell.uploadsResent = resent;
            return resent == int(unsent.size());
        };
        test::pumpUntil(
            [&] {
                pace.follow();
                return taken();
            },
            20s);
        if (run.waitForHome([&] { pace.follow(); })) {
            if (!run.cancel())
                run.cancelSession();
            (void)run.waitForOutcome([&] { pace.follow(); });
        }
    }

    // MOLVAN_E2E_CELL_LOG=<row id>/<fault> prints that cell's whole log (what the checkout said to itself).
    if (const char* wanted = std::getenv("MOLVAN_E2E_CELL_LOG"); wanted && std::string(wanted) == std::string(kind.id) + "/" + fault.name)
    {
        for (const auto& entry : logs.entries())
            std::cerr << entry.text;
        for (const auto& entry : run.server().state().requests())
            std::cerr << "sandbox: " << entry.value("method", "") << " " << entry.value("path", "") << " "
                      << entry.value("operation", "") << " " << entry.value("status", 0) << "\n";
    }

    // Requests still on their way took this clock when they started: let them end while it lives.
    owned.reset();
    test::pumpUntil([] { return false; }, 300ms);
    return cell;
}

class FaultMatrix : public ::testing::TestWithParam<RequestKind> {};

INSTANTIATE_TEST_SUITE_P(Requests, FaultMatrix, ::testing::ValuesIn(requestKinds),
    [](const auto& testInfo) { return std::string(testInfo.param.id); });

TEST_P(FaultMatrix, EveryFaultEndsTheSessionWithOneOutcome)
{
    const RequestKind& kind = GetParam();
    std::ostringstream row;
    row << std::left << std::setw(24) << kind.name;
    for (const FaultKind& fault : faultKinds) {
        SCOPED_TRACE(std::string(kind.name) + " / " + fault.name);
        const Cell cell = play(kind, fault);
        EXPECT_TRUE(cell.met) << "the fault never met its request";
        EXPECT_TRUE(cell.ended) << "the session did not end by itself; heard: " << cell.heard
                                << ", virtual seconds: " << cell.virtualSeconds;
        EXPECT_EQ(cell.finals(), 1) << "heard: " << cell.heard;
        EXPECT_TRUE(cell.oneOutcome()) << "heard: " << cell.heard;
        EXPECT_TRUE(cell.quietAfter) << "heard: " << cell.heard;
        EXPECT_LE(cell.approveRequests, 1);
        if (kind.approvesAnyway || !fault.fails) {
            EXPECT_EQ(cell.heard.empty() ? ' ' : cell.heard.back(), 'A') << "heard: " << cell.heard;
        }
        EXPECT_EQ(cell.uploadsResent, cell.uploadsToResend) << "analytics uploads lost";
        std::string text = cell.text();
        if (cell.uploadsToResend > 0)
            text += cell.uploadsResent == cell.uploadsToResend ? " (kept)" : " (LOST)";
        row << std::setw(22) << text;
    }
    std::ostringstream header;
    header << std::left << std::setw(24) << "request";
    for (const FaultKind& fault : faultKinds)
        header << std::setw(22) << fault.name;
    std::cout << header.str() << "\n" << row.str() << "\n";
}

} // namespace
} // namespace molvan::e2e
