// What a log call costs. Most lines in the checkout are gated to debugging and dropped, so a dropped line
// must cost next to nothing; a printed line pays for joining and redaction. Ratios are against building the
// same text by hand, measured in the same run.
#include "platform/log/Log.h"
#include "platform/log/Redact.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const std::string state = "APPROVED";
const std::string url = "https://web.example/checkoutnow?token=EC-1&useraction=continue&euat=1#A21AAToken";

void baselineJoin(benchmark::State& s)
{
    for (auto _ : s) {
        std::string line = "Polling...current checkout state: ";
        line += " ";
        line += state;
        line += " ";
        line += std::to_string(42);
        line += "\n";
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(baselineJoin);

void droppedDebuggingLine(benchmark::State& s)
{
    molvan::Log::restoreDefaults();
    for (auto _ : s)
        molvan::log(molvan::LogLevel::log, { "Polling...current checkout state: ", state, 42 });
}
BENCHMARK(droppedDebuggingLine);

void printedLineToNullSink(benchmark::State& s)
{
    molvan::Log::setDebuggingEnabled(true);
    molvan::Log::setSink([](const molvan::LogRecord& r) { benchmark::DoNotOptimize(r.text.data()); });
    for (auto _ : s)
        molvan::log(molvan::LogLevel::log, { "Polling...current checkout state: ", state, 42 });
    molvan::Log::setSink(nullptr);
    molvan::Log::restoreDefaults();
}
BENCHMARK(printedLineToNullSink);

void redactUrlLine(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(molvan::redact::text("Open Web Event Received: fallback with url: " + url));
}
BENCHMARK(redactUrlLine);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv, [](const bench::RatioReporter& runs) {
        const auto base = runs.time("baselineJoin");
        if (!base || *base <= 0)
            return;
        std::printf("\nRatios against building the line by hand (%.1f ns):\n", *base);
        for (const auto& [name, t] : runs.times())
            if (name != "baselineJoin")
                std::printf("  %-24s %6.2fx\n", name.c_str(), t / *base);
    });
}
