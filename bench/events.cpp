// A bus delivery against direct calls of the same listeners, to 1 and to 10 listeners. After the runs
// it prints how many times slower a delivery is than the direct calls, measured in the same run.
#include "events/Events.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace molvan;

namespace {

std::vector<Events::Listener> makeListeners(int count, long& sink)
{
    std::vector<Events::Listener> listeners;
    for (int i = 0; i < count; ++i) {
        listeners.push_back([&sink](const EventTypeData& data, const ErrorPtr&) {
            if (const auto* card = data.get<EventTypeData::uiSetCardAsPreferred>())
                sink += card->atPosition;
        });
    }
    return listeners;
}

void directCalls(benchmark::State& state)
{
    long sink = 0;
    const auto listeners = makeListeners(static_cast<int>(state.range(0)), sink);
    int position = 0;
    for (auto _ : state) {
        const EventTypeData data = EventTypeData::uiSetCardAsPreferred{++position};
        for (const auto& listener : listeners)
            listener(data, nullptr);
        benchmark::DoNotOptimize(sink);
    }
}

void busDelivery(benchmark::State& state)
{
    Events::resetForConfiguration();
    long sink = 0;
    const auto listeners = makeListeners(static_cast<int>(state.range(0)), sink);
    for (std::size_t i = 0; i < listeners.size(); ++i)
        Events::listen(EventType::uiSetCardAsPreferred, "listener " + std::to_string(i), EventPlayback::none, listeners[i]);
    int position = 0;
    for (auto _ : state) {
        Events::fire(EventTypeData::uiSetCardAsPreferred{++position});
        benchmark::DoNotOptimize(sink);
        // Histories grow without bound by design; a checkout fires a few hundred events, so keep the
        // history at that scale (the emptying is part of the measured cost).
        if ((position & 1023) == 0)
            Events::clearEventData();
    }
    Events::resetForConfiguration();
}

BENCHMARK(directCalls)->Arg(1)->Arg(10);
BENCHMARK(busDelivery)->Arg(1)->Arg(10);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        for (const char* listeners : {"1", "10"}) {
            const auto direct = m_perIteration.find(std::string("directCalls/") + listeners);
            const auto bus = m_perIteration.find(std::string("busDelivery/") + listeners);
            if (direct == m_perIteration.end() || bus == m_perIteration.end() || direct->second <= 0)
                continue;
            std::printf("bus delivery to %s listener(s): %.1fx the direct calls\n", listeners, bus->second / direct->second);
        }
    }

private:
    std::map<std::string, double> m_perIteration;
};

} // namespace

int main(int argc, char** argv)
{
    // The bus delivers on the main thread, which is the thread of the application object.
    QCoreApplication app(argc, argv);
    Events::clearEventData();
    QCoreApplication::processEvents(); // lets the bus register its own listener first

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
