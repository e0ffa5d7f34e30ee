// Time from Checkout::start to the home page, against the sum of the sandbox's round trips for the
// requests that start-up sends. Both are measured in the same run against the same sandbox, so the
// ratio says what the checkout adds on top of the network: steps, decoding, the sheet and its pages.
//
// The baseline replays the very requests the checkout sent (method, path, headers and body, as the
// sandbox recorded them) with a bare HTTP client, one connection per request like the checkout's.
#include "core/SandboxServer.h"
#include "entry/SDK.h"
#include "ui/paysheet/Paysheet.h"

#include <molvan/Checkout.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <map>

using namespace molvan;

namespace {

std::unique_ptr<sandbox::SandboxServer> g_server;
QWidget* g_window = nullptr;
std::shared_ptr<ui::ViewController> g_presenter;
int g_serial = 0;

std::vector<std::string>& stepsStarted()
{
    static std::vector<std::string> steps;
    return steps;
}

bool started(const char* step)
{
    const auto& steps = stepsStarted();
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

void watchSteps()
{
    const SDK& sdk = SDK::shared();
    for (const auto& list : {sdk.startupProcess(), sdk.authenticateProcess(), sdk.shutdownProcess()})
        list->setListeners({[](SDK::Process::CallbackPtr step, std::shared_ptr<State>) {
            if (step)
                stepsStarted().push_back(step->id());
            return step;
        }});
}

// Spins the event loop until `done` holds; false after `bound`, so a broken flow ends the benchmark
// with an error instead of hanging it.
template<typename F>
bool pumpUntil(F done, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > bound.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool homeShown()
{
    if (!started("MoveToHomepageStep"))
        return false;
    // With a home page in the sheet, the home page is current; without one, the step's start is the end.
    if (Paysheet::shared().page(QStringLiteral("HomePage")) == UndefinedPage::instance())
        return true;
    return Paysheet::currentPageIfAny()->id() == QStringLiteral("HomePage");
}

// One session: configure, start, wait for the home page (timed), then cancel and wait for the reset.
// Returns the start-to-home time, or a negative value when the flow broke.
double oneStartup()
{
    stepsStarted().clear();
    auto config = Config::make("bench-client", "plain-card:" + std::to_string(++g_serial), "https://shop.example/app",
        "benchshop", [](const auto&) {}, [] {}, [](const auto&) {}, Environment::custom);
    config->setOnAuthenticate([](CheckoutConfig::AuthenticateAnswer answer) { answer(std::string("bench-token"), nullptr); });
    config->setPresentingViewController(g_presenter);
    Checkout::set(config);
    watchSteps();

    const auto begin = std::chrono::steady_clock::now();
    Checkout::start(Experience::native);
    const bool home = pumpUntil(homeShown);
    const auto end = std::chrono::steady_clock::now();

    SDK::invalidatePaysheetSession();
    const bool reset = pumpUntil([] { return started("Reset environment"); });
    pumpUntil([] { return false; }, std::chrono::milliseconds(20)); // the engine's reset after the shutdown event
    if (!home || !reset)
        return -1;
    return std::chrono::duration<double>(end - begin).count();
}

struct Recorded {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
};

// The requests one start-up sends, from the sandbox's record of a session run just for this.
std::vector<Recorded> recordStartupRequests()
{
    g_server->state().clearRequests();
    if (oneStartup() < 0)
        return {};
    std::vector<Recorded> out;
    for (const auto& entry : g_server->state().requests()) {
        Recorded r;
        r.method = entry.value("method", std::string());
        r.path = entry.value("path", std::string());
        r.body = entry.value("body", std::string());
        for (const auto& pair : entry["headers"]) {
            const std::string name = pair[0].get<std::string>();
            if (name == "Content-Length" || name == "Host" || name == "Connection")
                continue;
            r.headers.emplace(name, pair[1].get<std::string>());
        }
        out.push_back(std::move(r));
    }
    return out;
}

void startToHome(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = oneStartup();
        if (seconds < 0) {
            state.SkipWithError("the checkout did not reach its home page");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void sandboxRoundTrips(benchmark::State& state)
{
    const std::vector<Recorded> requests = recordStartupRequests();
    if (requests.empty()) {
        state.SkipWithError("no start-up requests to replay");
        return;
    }
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (const Recorded& r : requests) {
            httplib::Client client("127.0.0.1", g_server->port());
            auto res = r.method == "POST" ? client.Post(r.path, r.headers, r.body, "") : client.Get(r.path, r.headers);
            if (!res || res->status != 200) {
                state.SkipWithError("a replayed request failed");
                return;
            }
            benchmark::DoNotOptimize(res->body.data());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["requests"] = double(requests.size());
}

BENCHMARK(sandboxRoundTrips)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(startToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                m_perIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const
    {
        const auto trips = m_perIteration.find("sandboxRoundTrips");
        const auto startup = m_perIteration.find("startToHome");
        if (trips == m_perIteration.end() || startup == m_perIteration.end() || trips->second <= 0) {
            std::printf("start to home page: no ratio (a benchmark did not run)\n");
            return;
        }
        std::printf("start to home page: %.1fx the sum of the sandbox's round trips\n", startup->second / trips->second);
    }

private:
    std::map<std::string, double> m_perIteration;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    auto server = sandbox::SandboxServer::start({});
    if (!server) {
        std::fprintf(stderr, "the sandbox did not start: %s\n", server.error().c_str());
        return 1;
    }
    g_server = std::move(*server);
    if (!environment::setCustomURLs(g_server->url(), g_server->url()))
        return 1;
    g_window = new QWidget;
    g_window->resize(390, 844);
    g_window->show();
    g_presenter = ui::ViewController::adopt(g_window);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();

    SDK::reset();
    QCoreApplication::processEvents();
    delete g_window;
    g_server->stop();
    return 0;
}
