// Checkouts of every kind, back to back in one process: once a session has reached its outcome and the
// host is idle, the process holds what it held before (widgets, windows, files, threads), and
// the bus holds nothing of the session.
#include "BuyerHands.h"
#include "CheckoutRun.h"

#include "events/Events.h"
#include "support/Pump.h"
#include "ui/foundation/I18n.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselView.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace molvan::e2e {
namespace {

using namespace std::chrono_literals;

std::size_t entriesOf(const char* folder)
{
    return QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// What the process holds while the host is idle.
struct Held {
    std::size_t widgets = 0;
    std::size_t windows = 0;
    std::size_t files = 0;
    std::size_t threads = 0;
    std::map<std::string, int> classes;

    static Held now()
    {
        // Idle worker threads are the pool's to keep or let go; they are let go here, so what is
        // counted is what something still holds on to.
        QThreadPool::globalInstance()->waitForDone();
        test::pumpEvents(20);
        // What was let go with deleteLater() goes when the host's event loop next turns; the test's
        // pumping does not run those deletions by itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Held held;
        const QWidgetList widgets = QApplication::allWidgets();
        held.widgets = std::size_t(widgets.size());
        held.windows = std::size_t(QApplication::topLevelWidgets().size());
        for (const QWidget* widget : widgets)
            ++held.classes[widget->metaObject()->className()];
        held.files = entriesOf("/proc/self/fd");
        held.threads = entriesOf("/proc/self/task");
        return held;
    }

    [[nodiscard]] bool within(const Held& level) const
    {
        return widgets <= level.widgets && windows <= level.windows && files <= level.files && threads <= level.threads;
    }

    // What the process holds once the host has been idle long enough for the session's last scheduled
    // work (a delayed upload of its analytics, a time-out) to have run and gone, or no more than `level`.
    static Held settled(const Held& level)
    {
        Held held = now();
        test::pumpUntil([&] {
            held = now();
            return held.within(level);
        }, 15s);
        return held;
    }

    // The classes of which more widgets live now than in `before`.
    [[nodiscard]] std::string grownSince(const Held& before) const
    {
        std::ostringstream out;
        for (const auto& [name, n] : classes) {
            const auto it = before.classes.find(name);
            const int was = it == before.classes.end() ? 0 : it->second;
            if (n > was)
                out << " " << name << " +" << (n - was);
        }
        return out.str();
    }
};

void expectNoMoreThan(const Held& now, const Held& level, const std::string& after)
{
    SCOPED_TRACE("after " + after);
    EXPECT_LE(now.widgets, level.widgets) << now.grownSince(level);
    EXPECT_LE(now.windows, level.windows) << now.grownSince(level);
    EXPECT_LE(now.files, level.files);
    EXPECT_LE(now.threads, level.threads);
}

// Nothing of an ended session is stored on the bus: a page-change event, say, carries the pages, and
// the pages own their views.
void expectTheBusHoldsNothing(const std::string& after)
{
    SCOPED_TRACE("after " + after);
    for (EventType kind : allEventTypes)
        EXPECT_EQ(Events::storedEventCount(kind), 0u) << description(kind);
}

struct Kind {
    const char* name;
    std::function<void(CheckoutRun&)> play; // from the start to the outcome
    char heard;                            // the outcome the host hears
};

void payNatively(CheckoutRun& run)
{
    run.start("plain-card");
    ASSERT_TRUE(run.waitForHome());
    run.continueOnHome();
}

const Kind kinds[] = {
#ifdef MOLVAN_HAVE_WEBENGINE
    {"a web checkout approved in the sheet",
        [](CheckoutRun& run) {
            run.start("billing-agreement");
            ASSERT_TRUE(run.waitForWebPage());
            ASSERT_TRUE(run.approveOnWeb());
        },
        'A'},
    {"a web checkout closed in the sheet",
        [](CheckoutRun& run) {
            run.start("billing-agreement");
            ASSERT_TRUE(run.waitForWebPage());
            ASSERT_TRUE(run.closeWebPage());
        },
        'C'},
#endif
    {"a native approval", payNatively, 'A'},
    {"the buyer's cancel",
        [](CheckoutRun& run) {
            run.start("plain-card");
            ASSERT_TRUE(run.waitForHome());
            ASSERT_TRUE(run.cancel());
        },
        'C'},
    {"a failed approval",
        [](CheckoutRun& run) {
            sandbox::Fault fault;
            fault.operation = "APPROVE_PAYMENT";
            fault.status = 503;
            run.server().state().addFault(fault);
            payNatively(run);
            // The failure is the outcome; the buyer's OK in its dialog closes the sheet.
            ASSERT_TRUE(test::pumpUntil([&] { return run.tapDialogActionIfShown(I18n::dialogOk()); }, 20s));
        },
        'E'},
};

TEST(WhatACheckoutLeaves, EveryKindOfCheckoutLeavesTheProcessAsItFoundIt)
{
    CheckoutRun run;
    const Held before = Held::now();

    // The first checkout goes everywhere the others go (the home page with its pictures, a question, the
    // web page in the sheet), so that what Qt keeps once it has been used (the web engine's profile and
    // its threads, the image format plugins, the network's connections, the input method) is in place
    // before anything is counted.
    {
        SCOPED_TRACE("the first checkout");
        ASSERT_TRUE(startAtHome(run, "plain-card"));
        BuyerHands hands(run.window());
        ASSERT_NE(hands.carousel(), nullptr);
        ASSERT_TRUE(hands.swipeToCard(int(hands.carousel()->datasource()->fiList().size()) - 1));
        hands.tap(hands.callToAction());
        ASSERT_TRUE(run.answerQuestion(QStringLiteral("OK")));
        ASSERT_TRUE(run.waitForWebPage());
        ASSERT_TRUE(run.approveOnWeb());
        ASSERT_TRUE(run.waitForOutcome());
        ASSERT_EQ(run.host.heard, "A");
        expectTheBusHoldsNothing("the first checkout");
    }
    const Held level = Held::settled(Held());
    // What the first checkout left is Qt's own (a hidden widget of the web engine among it), never a
    // window of the sheet.
    EXPECT_LE(level.windows, before.windows) << level.grownSince(before);

    // Twice over, so each kind also follows every other kind.
    for (int round = 0; round < 2; ++round) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.name);
            const std::string heardBefore = run.host.heard;
            kind.play(run);
            ASSERT_TRUE(run.waitForOutcome());
            run.server().state().clearFaults();
            EXPECT_EQ(run.host.heard, heardBefore + kind.heard);
            expectTheBusHoldsNothing(kind.name);
            expectNoMoreThan(Held::settled(level), level, kind.name);
        }
    }
}

} // namespace
} // namespace molvan::e2e
