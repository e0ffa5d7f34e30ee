// One page change on the sheet, home -> shipping list -> home, against a bare Qt layout of the same
// widgets doing the same change. Both are measured as the main thread's CPU time over the whole change,
// animations included, in the same run.
//
// The bare layout mirrors the sheet's widget trees as it shows each page (a label for a label, a
// button for a button, a plain widget for anything else, at the same places), puts the two mirrors in a
// QStackedLayout, switches between them and animates the panel's height over the sheet's page-change time
// with a QVariantAnimation. What the sheet does beyond that is its own cost: its constraint layout, its
// three-phase animation and the bus events of a page change.
#include "entry/SDK.h"
#include "ui/foundation/PaysheetConfig.h"
#include "ui/paysheet/Paysheet.h"

#include <molvan/Checkout.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include "support/Pump.h"
#include "support/RatioReporter.h"
#include "support/Sandbox.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace molvan;

namespace {

using bench::pumpFor;
using bench::pumpUntil;

const QString homeId = QStringLiteral("HomePage");
const QString shippingId = QStringLiteral("ShippingDetailsPage");

bench::Sandbox* g_sandbox = nullptr;
std::unique_ptr<QWidget> g_homeMirror;
std::unique_ptr<QWidget> g_shippingMirror;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The sheet's whole page change: three phases of its animation time, and a frame's grace.
std::chrono::milliseconds changeMs()
{
    return std::chrono::milliseconds(int(3 * 1000 * Paysheet::config().animationTiming) + 50);
}

bool onPage(const QString& id)
{
    const auto page = Paysheet::currentPageIfAny();
    return page && page->id() == id;
}

// A bare copy of a widget tree: the same kinds of widgets, texts and places, nothing of the sheet's.
std::unique_ptr<QWidget> mirror(const QWidget* source)
{
    std::unique_ptr<QWidget> copy;
    if (const auto* label = qobject_cast<const QLabel*>(source))
        copy = std::make_unique<QLabel>(label->text());
    else if (const auto* button = qobject_cast<const QAbstractButton*>(source))
        copy = std::make_unique<QPushButton>(button->text());
    else
        copy = std::make_unique<QWidget>();
    copy->setGeometry(source->geometry());
    copy->setAutoFillBackground(source->autoFillBackground());
    for (QObject* child : source->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisible())
            continue;
        mirror(widget).release()->setParent(copy.get());
    }
    return copy;
}

QWidget* sheetRoot()
{
    for (QWidget* w : g_sandbox->window()->findChildren<QWidget*>(QStringLiteral("PaysheetRootView")))
        if (w->isVisible())
            return w;
    return g_sandbox->window();
}

bool startToHome()
{
    bench::configureCheckout(g_sandbox->presenter(), "plain-card:pages");
    Checkout::start(Experience::native);
    if (!pumpUntil([] { return onPage(homeId); }))
        return false;
    pumpFor(changeMs());
    return true;
}

void sheetPageChange(benchmark::State& state)
{
    if (Paysheet::shared().page(homeId) == UndefinedPage::instance() || Paysheet::shared().page(shippingId) == UndefinedPage::instance()) {
        state.SkipWithError("the sheet has no home or shipping page yet");
        return;
    }
    for (auto _ : state) {
        const double begin = threadCpuSeconds();
        Paysheet::presentPage(shippingId);
        pumpFor(changeMs());
        if (!g_shippingMirror)
            g_shippingMirror = mirror(sheetRoot());
        Paysheet::presentPage(homeId);
        pumpFor(changeMs());
        if (!onPage(homeId)) {
            state.SkipWithError("the sheet did not come back to its home page");
            return;
        }
        state.SetIterationTime(threadCpuSeconds() - begin);
    }
}

void bareLayoutPageChange(benchmark::State& state)
{
    if (!g_homeMirror || !g_shippingMirror) {
        state.SkipWithError("no sheet pages to mirror");
        return;
    }
    QWidget window;
    window.resize(390, 844);
    auto* outer = new QVBoxLayout(&window);
    outer->addStretch();
    auto* panel = new QWidget;
    outer->addWidget(panel);
    auto* stack = new QStackedLayout(panel);
    stack->addWidget(g_homeMirror.get());
    stack->addWidget(g_shippingMirror.get());
    window.show();
    const int homeHeight = std::max(200, g_homeMirror->height());
    const int shippingHeight = std::max(200, g_shippingMirror->height());
    panel->setFixedHeight(homeHeight);

    auto change = [&](int index, int from, int to) {
        stack->setCurrentIndex(index);
        QVariantAnimation animation;
        animation.setDuration(int(changeMs().count()) - 50);
        animation.setStartValue(from);
        animation.setEndValue(to);
        QObject::connect(&animation, &QVariantAnimation::valueChanged, panel, [panel](const QVariant& v) { panel->setFixedHeight(v.toInt()); });
        animation.start();
        pumpFor(changeMs());
    };
    for (auto _ : state) {
        const double begin = threadCpuSeconds();
        change(1, homeHeight, shippingHeight);
        change(0, shippingHeight, homeHeight);
        state.SetIterationTime(threadCpuSeconds() - begin);
    }
    stack->removeWidget(g_homeMirror.get());
    stack->removeWidget(g_shippingMirror.get());
    g_homeMirror->setParent(nullptr);
    g_shippingMirror->setParent(nullptr);
}

// The sheet's run mirrors the pages on its way, so it goes first.
BENCHMARK(sheetPageChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(bareLayoutPageChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const auto sandbox = bench::Sandbox::start();
    if (!sandbox)
        return 1;
    g_sandbox = sandbox.get();
    if (startToHome())
        g_homeMirror = mirror(sheetRoot());

    bench::runWithRatios(argc, argv, [](const bench::RatioReporter& runs) {
        std::optional<double> sheet, bare;
        for (const auto& [name, seconds] : runs.times()) {
            if (name.rfind("sheetPageChange", 0) == 0)
                sheet = seconds;
            if (name.rfind("bareLayoutPageChange", 0) == 0)
                bare = seconds;
        }
        if (sheet && bare && *bare > 0)
            std::printf("page change home -> shipping list -> home: %.1fx the CPU time of a bare Qt layout (target <= 2x: %s)\n",
                *sheet / *bare, *sheet <= 2 * *bare ? "met" : "not met");
        else
            std::printf("page change home -> shipping list -> home: not measured (the sheet has no home or shipping page yet)\n");
    });
    return 0;
}
