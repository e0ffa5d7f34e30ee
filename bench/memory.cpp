// Peak resident memory of one whole headless checkout: configure, start, the home page, the buyer's
// continue, the approval, the sheet closed. The peak of a process only grows, so each variant runs in a
// child process of its own (this program again, with --checkout-child=native|web) and prints its peak; the
// parent prints them all. The web variant also loads the sandbox's web checkout page in the sheet's web
// view (the page a web-bound order goes to), which opens the web engine module and brings up the engine
// and its processes; only this process's own pages are counted, not the engine's helper processes. The
// native variant must not map the engine at all.
//
// Third, the library's own cost: a host that links the checkout and configures it but shows only a label
// (bench/hosts/LinkedHost.cpp), against a Qt Widgets program showing the same label
// (bench/hosts/BareLabel.cpp), measured in the same run.
#include "entry/SDK.h"
#include "ui/paysheet/Paysheet.h"
#include "platform/web/WebView.h"
#include "weblink/web/WebCheckoutView.h"

#include <molvan/Checkout.h>

#include "hosts/OneLabel.h"
#include "support/Pump.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace molvan;

namespace {

using ::bench::pumpUntil;

constexpr double targetWithoutWebMB = 64;
constexpr double targetWithWebMB = 135;
// The linked host's peak against the bare program's. What the checkout adds at launch is mostly the TLS
// stack its first analytics upload brings up, QtNetwork and its own code; the web engine is not among it.
constexpr double targetLinkedRatio = 1.5;


// Whether a library whose path holds `name` is mapped into this process.
bool mapped(const char* name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

// One checkout to its approval; the exit code says how far it got.
int runCheckout(bool withWebView)
{
    // Before the sandbox: its teardown ends the checkout, which may still report to these.
    int approvals = 0;
    int others = 0;
    const auto sandbox = ::bench::Sandbox::start();
    if (!sandbox)
        return 1;
    ::bench::configureCheckout(sandbox->presenter(), "plain-card:memory",
        {.approved = [&] { ++approvals; }, .other = [&] { ++others; }});
    Checkout::start(Experience::native);

    const bool home = pumpUntil([] {
        const PaysheetPagePtr page = Paysheet::currentPageIfAny();
        return page && page->id() == QStringLiteral("HomePage");
    }, std::chrono::seconds(10));
    (void)home; // without a home page in the sheet, the continue below still runs the finishing steps

    std::unique_ptr<WebCheckoutView> web;
    if (withWebView) {
        if (const auto missing = platform::WebView::whyUnavailable()) {
            std::fprintf(stderr, "%s\n", missing->c_str());
            return 5;
        }
        web = std::make_unique<WebCheckoutView>(QStringLiteral("zeverovu://molvanxo"), sandbox->window());
        web->resize(390, 700);
        web->show();
        bool loaded = false;
        QObject::connect(web->webView(), &platform::WebView::loadFinished, [&](bool) { loaded = true; });
        web->load(QUrl(QString::fromStdString(sandbox->server().url() + "/checkoutnow?token=plain-card:memory&redirect_uri=zeverovu%3A%2F%2Fmolvanxo")));
        if (!pumpUntil([&] { return loaded; })) {
            std::fprintf(stderr, "the web checkout page did not load\n");
            return 4;
        }
    }

    SDK::finishing();
    if (!pumpUntil([&] { return approvals + others > 0; })) {
        std::fprintf(stderr, "the checkout did not end\n");
        return 2;
    }
    ::bench::pumpFor(std::chrono::milliseconds(1500)); // the sheet's close
    if (!withWebView && mapped("libQt6WebEngine")) {
        std::fprintf(stderr, "a checkout without a web page mapped the web engine\n");
        return 6;
    }
    std::printf("%.1f\n", molvan::bench::peakResidentMB());
    std::fflush(stdout);
    web.reset();
    return approvals == 1 && others == 0 ? 0 : 3;
}

double childPeak(const QString& program, const QStringList& arguments, QString& error)
{
    QProcess child;
    child.start(program, arguments);
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        error = QStringLiteral("exit %1: %2").arg(child.exitCode()).arg(QString::fromLocal8Bit(child.readAllStandardError()).trimmed().right(300));
        return -1;
    }
    bool ok = false;
    const double mb = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split('\n').last().toDouble(&ok);
    return ok ? mb : -1;
}

const char* verdict(bool met)
{
    return met ? "met" : "not met";
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--checkout-child=", 17) == 0) {
            QApplication app(argc, argv);
            return runCheckout(std::strcmp(argv[i] + 17, "web") == 0);
        }
    }
    QCoreApplication app(argc, argv);
    const QString self = QString::fromLocal8Bit(argv[0]);
    QString error;
    const double native = childPeak(self, {QStringLiteral("--checkout-child=native")}, error);
    if (native < 0)
        std::printf("peak resident memory, whole headless checkout without the web view: not measured (%s)\n", qPrintable(error));
    else
        std::printf("peak resident memory, whole headless checkout without the web view: %.1f MB (target <= %.0f MB: %s)\n",
            native, targetWithoutWebMB, verdict(native <= targetWithoutWebMB));
    error.clear();
    const double web = childPeak(self, {QStringLiteral("--checkout-child=web")}, error);
    if (web < 0)
        std::printf("peak resident memory, whole headless checkout with the web view: not measured (%s)\n", qPrintable(error));
    else
        std::printf("peak resident memory, whole headless checkout with the web view: %.1f MB (target <= %.0f MB: %s; this "
                    "process, the engine's helpers are apart)\n",
            web, targetWithWebMB, verdict(web <= targetWithWebMB));
    error.clear();
    const QString hosts = QStringLiteral(MOLVAN_BENCH_HOSTS);
    const double bare = childPeak(hosts + QStringLiteral("/molvan-bench-host-bare"), {}, error);
    const double linked = bare < 0 ? -1 : childPeak(hosts + QStringLiteral("/molvan-bench-host-linked"), {}, error);
    if (bare <= 0 || linked < 0)
        std::printf("peak resident memory, a host that links the checkout and shows one label: not measured (%s)\n", qPrintable(error));
    else
        std::printf("peak resident memory, a host that links the checkout and shows one label: %.1f MB against %.1f MB for Qt "
                    "Widgets alone: %.2fx, +%.1f MB (target <= %.2fx: %s)\n",
            linked, bare, linked / bare, linked - bare, targetLinkedRatio, verdict(linked / bare <= targetLinkedRatio));
    return 0;
}
