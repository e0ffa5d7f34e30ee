// A bus delivery against direct calls of the same listeners, to 1 and to 10 listeners. After the runs
// it prints how many times slower a delivery is than the direct calls, measured in the same run. Each
// side runs seven times over in a shuffled order and counts with its median CPU time: a few nanoseconds
// a call are at the mercy of whatever else the machine does in any one stretch.
#include "events/Events.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <functional>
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

BENCHMARK(directCalls)->Arg(1)->Arg(10)->MeasureProcessCPUTime();
BENCHMARK(busDelivery)->Arg(1)->Arg(10)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    // The bus delivers on the main thread, which is the thread of the application object.
    QCoreApplication app(argc, argv);
    Events::clearEventData();
    QCoreApplication::processEvents(); // lets the bus register its own listener first

    return bench::runRepeatedWithRatios(argc, argv, 7, [](const bench::RatioReporter& runs) {
        for (const std::string listeners : {"1", "10"}) {
            if (const auto ratio = runs.ratio("busDelivery/" + listeners + "/process_time", "directCalls/" + listeners + "/process_time")) {
                // The target is for one listener: the bus's own cost over the call it stands for.
                const std::string target = listeners == "1" ? (*ratio <= 3 ? " (target <= 3x: met)" : " (target <= 3x: not met)") : "";
                std::printf("bus delivery to %s listener(s): %.1fx the direct calls%s\n", listeners.c_str(), *ratio, target.c_str());
            }
        }
    }, bench::RatioReporter::Clock::cpu);
}
