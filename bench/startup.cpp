// Time from Checkout::start to the home page, against the sum of the sandbox's round trips for the
// requests that start-up sends. Both are measured in the same run against the same sandbox, so the
// ratio says what the checkout adds on top of the network: steps, decoding, the sheet and its pages.
//
// The baseline replays the very requests the checkout sent on its path to the home page (method, path,
// headers and body, as the sandbox recorded them) with a bare HTTP client, one connection per request
// like the checkout's.
//
// Each start-up is also broken down on its own timeline: the time some request on its path is in flight
// (a transport that wraps the real one notes it; the analytics uploads and the pictures go beside the
// path), the time the checkout waits on a timer of its own that it does not spend on a request (the
// sheet's presentation and page-change animations, timed minimums), and the rest: the checkout's own
// work. Both pairs run again with every request answered 50 ms late.
#include "analytics/Analytics.h"
#include "entry/SDK.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/http/HttpTransport.h"
#include "ui/paysheet/Paysheet.h"

#include <molvan/Checkout.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "support/Pump.h"
#include "support/RatioReporter.h"
#include "support/Sandbox.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

using namespace molvan;

namespace {

using bench::pumpUntil;

bench::Sandbox* g_sandbox = nullptr;

// Under callgrind with --collect-atstart=no, the instructions of each timed start's own window are
// collected: from the first answer on the path to the home page showing, which is where the rest lies
// (the work before that answer hides behind it). The first three timed starts of a run are left out, so
// the figures are those of a warm process:
//   valgrind --tool=callgrind --collect-atstart=no molvan-bench-startup --benchmark_filter=startToHome/50
struct ProfiledWindow {
    bool wanted = false;
    bool collecting = false;
    void open()
    {
        if (wanted && !collecting) {
            collecting = true;
            CALLGRIND_TOGGLE_COLLECT;
        }
    }
    void close()
    {
        if (collecting) {
            collecting = false;
            CALLGRIND_TOGGLE_COLLECT;
        }
        wanted = false;
    }
};
ProfiledWindow g_window;
using Clock = std::chrono::steady_clock;
using Span = std::pair<Clock::time_point, Clock::time_point>;

// The length of the union of `spans` inside [from, to], less whatever of it `minus` already covers.
double coveredSeconds(std::vector<Span> spans, Clock::time_point from, Clock::time_point to, const std::vector<Span>& minus = {})
{
    std::vector<Span> clipped;
    for (auto [a, b] : spans) {
        a = std::max(a, from);
        b = std::min(b, to);
        if (a < b)
            clipped.emplace_back(a, b);
    }
    std::sort(clipped.begin(), clipped.end());
    std::vector<Span> merged;
    for (const Span& s : clipped) {
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    double total = 0;
    for (const Span& m : merged) {
        total += std::chrono::duration<double>(m.second - m.first).count();
        // Take away the parts that `minus` covers.
        for (const Span& x : minus) {
            const auto a = std::max(m.first, x.first);
            const auto b = std::min(m.second, x.second);
            if (a < b)
                total -= std::chrono::duration<double>(b - a).count();
        }
    }
    return std::max(0.0, total);
}

bool isAnalytics(const std::string& path)
{
    return path.find("/logger/") != std::string::npos;
}

// The pictures the payload names (the buyer's, the cards'): asked for once it arrives, and nothing on the
// way to the home page waits for them (the header shows the initials and a card is drawn without its
// picture until it comes).
bool isPicture(const std::string& path)
{
    return path.rfind("/images/", 0) == 0;
}

// Notes the time each request on the path to the home page is in flight, then hands it to the real
// transport. Analytics uploads and the pictures go beside the path and are not noted: counted, the
// profile picture's fetch covered the checkout's own work whenever it happened to end before the home page
// showed (with quick answers, while the home page was being built) and nothing when it did not.
class TimingTransport final : public http::HttpTransport {
public:
    explicit TimingTransport(http::HttpTransport& real) : m_real(real) {}

    http::HttpTaskPtr send(http::HttpRequest request, Completion completion) override
    {
        if (const std::string path = request.url.path().toStdString(); isAnalytics(path) || isPicture(path))
            return m_real.send(std::move(request), std::move(completion));
        const auto begin = Clock::now();
        const std::string name = request.method + " " + request.url.path().toStdString();
        return m_real.send(std::move(request), [this, begin, name, completion = std::move(completion)](http::HttpOutcome outcome) {
            note(begin, name);
            g_window.open();
            if (completion)
                completion(std::move(outcome));
        });
    }
    http::HttpTaskPtr stream(http::HttpRequest request, http::HttpStreamHandlers handlers) override
    {
        // A stream stays open for the session; only its head is on anybody's path.
        const auto begin = Clock::now();
        const std::string name = request.method + " " + request.url.path().toStdString() + " (stream head)";
        auto onResponse = std::move(handlers.onResponse);
        handlers.onResponse = [this, begin, name, onResponse = std::move(onResponse)](const http::HttpResponse& r) {
            note(begin, name);
            if (onResponse)
                onResponse(r);
        };
        return m_real.stream(std::move(request), std::move(handlers));
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_spans.clear();
        m_names.clear();
    }
    [[nodiscard]] std::vector<Span> spans() const
    {
        std::lock_guard lock(m_mutex);
        return m_spans;
    }
    [[nodiscard]] std::vector<std::string> names() const
    {
        std::lock_guard lock(m_mutex);
        return m_names;
    }

private:
    void note(Clock::time_point begin, const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        m_spans.emplace_back(begin, Clock::now());
        m_names.push_back(name);
    }

    http::HttpTransport& m_real;
    mutable std::mutex m_mutex;
    std::vector<Span> m_spans;
    std::vector<std::string> m_names;
};

// Notes every short timer the checkout sets (animation frames, timed minimums, delayed steps) from the
// moment it is set until it fires or is cancelled. Long timers (the session's 900 s, a request's
// inactivity limit) are the session's guards, not waits on its path, and are left out; so is the
// analytics' batching delay, which only puts off an upload beside the path: counted, one set by an earlier
// start that fired inside this one would cover this start's own work from its beginning to that moment.
class TimingScheduler final : public platform::Scheduler {
public:
    static constexpr double longestWait = 5.0; // seconds

    explicit TimingScheduler(platform::Scheduler& real) : m_real(real) {}

    platform::TimePoint now() const override { return m_real.now(); }
    platform::TimerId schedule(platform::Duration delay, std::function<void()> fn) override
    {
        if (delay.count() <= 0 || delay.count() > longestWait || delay == platform::seconds(Analytics::flushDelaySeconds))
            return m_real.schedule(delay, std::move(fn));
        const auto begin = Clock::now();
        auto id = std::make_shared<platform::TimerId>(0);
        const platform::TimerId real = m_real.schedule(delay, [this, begin, id, fn = std::move(fn)] {
            end(*id, begin);
            fn();
        });
        *id = real;
        std::lock_guard lock(m_mutex);
        m_open.emplace(real, begin);
        return real;
    }
    void cancel(platform::TimerId id) override
    {
        m_real.cancel(id);
        std::unique_lock lock(m_mutex);
        if (const auto it = m_open.find(id); it != m_open.end()) {
            const auto begin = it->second;
            lock.unlock();
            end(id, begin);
        }
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_spans.clear();
    }
    [[nodiscard]] std::vector<Span> spans() const
    {
        std::lock_guard lock(m_mutex);
        return m_spans;
    }

private:
    void end(platform::TimerId id, Clock::time_point begin)
    {
        std::lock_guard lock(m_mutex);
        m_open.erase(id);
        m_spans.emplace_back(begin, Clock::now());
    }

    platform::Scheduler& m_real;
    mutable std::mutex m_mutex;
    std::map<platform::TimerId, Clock::time_point> m_open;
    std::vector<Span> m_spans;
};

TimingTransport* g_transport = nullptr;
TimingScheduler* g_scheduler = nullptr;

// Where the time of the timed start-ups went, summed over them.
struct Breakdown {
    double total = 0;
    double roundTrips = 0;
    double waits = 0;
    int runs = 0;
};
std::map<std::string, Breakdown>& breakdowns()
{
    static std::map<std::string, Breakdown> all;
    return all;
}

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
double oneStartup(Breakdown* breakdown = nullptr)
{
    stepsStarted().clear();
    g_transport->clear();
    g_scheduler->clear();
    bench::configureCheckout(g_sandbox->presenter(), "plain-card:" + std::to_string(++g_serial));
    watchSteps();

    static int timed = 0;
    g_window.wanted = breakdown && ++timed > 3;
    const auto begin = Clock::now();
    Checkout::start(Experience::native);
    const bool home = pumpUntil(homeShown);
    const auto end = Clock::now();
    g_window.close();
    if (breakdown && home) {
        const auto trips = g_transport->spans();
        breakdown->total += std::chrono::duration<double>(end - begin).count();
        breakdown->roundTrips += coveredSeconds(trips, begin, end);
        breakdown->waits += coveredSeconds(g_scheduler->spans(), begin, end, trips);
        ++breakdown->runs;
    }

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
    g_sandbox->server().state().clearRequests();
    if (oneStartup() < 0)
        return {};
    std::vector<Recorded> out;
    for (const auto& entry : g_sandbox->server().state().requests()) {
        // Analytics uploads go on their own schedule, and the pictures once the payload names them: both
        // beside the path to the home page. (The sandbox has no card pictures: replayed, they failed.)
        if (const std::string path = entry.value("path", std::string()); isAnalytics(path) || isPicture(path))
            continue;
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

// The latency every answer of the sandbox gets in this run: none, or the injected 50 ms.
void injectLatency(int delayMs)
{
    g_sandbox->server().state().clearFaults();
    if (delayMs <= 0)
        return;
    sandbox::Fault slow;
    slow.delayMs = delayMs;
    slow.times = -1;
    g_sandbox->server().state().addFault(slow);
}

void startToHome(benchmark::State& state)
{
    injectLatency(int(state.range(0)));
    Breakdown& breakdown = breakdowns()[std::to_string(state.range(0))];
    breakdown = {};
    for (auto _ : state) {
        const double seconds = oneStartup(&breakdown);
        if (seconds < 0) {
            state.SkipWithError("the checkout did not reach its home page");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void sandboxRoundTrips(benchmark::State& state)
{
    injectLatency(0);
    const std::vector<Recorded> requests = recordStartupRequests();
    injectLatency(int(state.range(0)));
    if (requests.empty()) {
        state.SkipWithError("no start-up requests to replay");
        return;
    }
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (const Recorded& r : requests) {
            httplib::Client client("127.0.0.1", g_sandbox->server().port());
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
    injectLatency(0);
}

// Why start-up sends each request it sends: the checkout's path to its home page has these and no others.
const std::map<std::string, const char*> whyStartupSends = {
    {"GET_USER_AND_CHECKOUT_SESSION", "the buyer and the order: the home page shows them (the only call on the path)"},
    {"UPDATE_CLIENT_CONFIG", "tells the server which client and flow serve this order"},
    {"ELIGIBILITY", "whether this order may use the native flow at all"},
    {"RTDB_SESSION_TOKEN", "the realtime sign-in token, for the web button's messages"},
    {"LSAT_UPGRADE", "turns the host's token into one that may approve"},
};

const char* whySent(const std::string& operation, const std::string& path)
{
    if (const auto why = whyStartupSends.find(operation); why != whyStartupSends.end())
        return why->second;
    if (path.rfind("/images/card-", 0) == 0)
        return "a card's picture for the carousel, asked for once the payload names it; beside the path (the card is drawn"
               " without it until it arrives; the sandbox has none of these and answers 404)";
    if (isPicture(path))
        return "the buyer's profile picture for the sheet's header, asked for once the payload names it; beside the path"
               " (the header shows the buyer's initials until it arrives, and the home page does not wait for it)";
    return "(no reason known: look at it)";
}

void printStartupRequests()
{
    injectLatency(0);
    g_sandbox->server().state().clearRequests();
    if (oneStartup() < 0)
        return;
    std::printf("start-up sends:\n");
    int uploads = 0;
    for (const auto& entry : g_sandbox->server().state().requests()) {
        const std::string path = entry.value("path", std::string());
        if (isAnalytics(path)) {
            ++uploads;
            continue;
        }
        const std::string operation = entry.value("operation", std::string());
        std::printf("  %s %s%s%s: %s\n", entry.value("method", std::string()).c_str(), path.c_str(), operation.empty() ? "" : " ",
            operation.c_str(), whySent(operation, path));
    }
    std::printf("  and %d analytics uploads, beside the path (sent as records are made; nothing waits for them)\n", uploads);
}

// Side by side, without and with 50 ms of latency per answer.
BENCHMARK(sandboxRoundTrips)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(0);
BENCHMARK(startToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(0);
BENCHMARK(sandboxRoundTrips)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(50);
BENCHMARK(startToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(50);

void printFigures(const bench::RatioReporter& runs)
{
    for (const char* latency : {"0", "50"}) {
        // The run names carry their options ("startToHome/0/iterations:10/manual_time").
        auto named = [&](const std::string& prefix) -> std::optional<double> {
            for (const auto& [name, seconds] : runs.times())
                if (name.rfind(prefix + "/" + latency + "/", 0) == 0)
                    return seconds;
            return std::nullopt;
        };
        const auto trips = named("sandboxRoundTrips");
        const auto home = named("startToHome");
        const std::string label = std::string(latency) == "0" ? "" : " (50 ms per answer)";
        if (trips && home && *trips > 0)
            std::printf("start to home page%s: %.1fx the sum of the sandbox's round trips\n", label.c_str(), *home / *trips);
        else
            std::printf("start to home page%s: no ratio (a benchmark did not run)\n", label.c_str());
        const auto found = breakdowns().find(latency);
        if (found == breakdowns().end() || found->second.runs == 0)
            continue;
        const Breakdown& b = found->second;
        const double n = b.runs;
        const double rest = std::max(0.0, b.total - b.roundTrips - b.waits);
        // The target is set for answers that take 50 ms, a phone's network; at no latency the share says only
        // how the checkout's own time compares with the loopback's.
        const bool targeted = std::string(latency) == "50";
        const double share = b.roundTrips > 0 ? 100 * rest / b.roundTrips : 0.0;
        const std::string verdict = !targeted ? std::string("no target at this latency")
            : std::string("target <= 5%: ") + (b.roundTrips > 0 && rest <= 0.05 * b.roundTrips ? "met" : "not met");
        std::printf("  per start: %.1f ms = round trips %.1f ms + waits %.1f ms (animations, timed minimums) + rest %.1f ms"
                    " (%.1f%% of the round trips; %s)\n",
            1000 * b.total / n, 1000 * b.roundTrips / n, 1000 * b.waits / n, 1000 * rest / n, share, verdict.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    auto sandbox = bench::Sandbox::start();
    if (!sandbox)
        return 1;
    g_sandbox = sandbox.get();

    TimingTransport transport(http::HttpTransport::current());
    http::HttpTransport::install(&transport);
    g_transport = &transport;
    TimingScheduler scheduler(platform::Scheduler::current());
    platform::Scheduler::install(&scheduler);
    g_scheduler = &scheduler;

    printStartupRequests();
    bench::runWithRatios(argc, argv, printFigures);

    // The checkout ends while the timing wrappers are still installed.
    sandbox.reset();
    platform::Scheduler::install(nullptr);
    http::HttpTransport::install(nullptr);
    return 0;
}
