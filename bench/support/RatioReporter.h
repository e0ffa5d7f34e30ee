// What every benchmark program here shares: the console report, plus each run's time per iteration kept
// so that ratios against a baseline measured in the same run can be printed at the end. A ratio survives
// a noisy machine where an absolute time does not. A benchmark run several times over
// (--benchmark_repetitions, best with --benchmark_enable_random_interleaving, so that both sides of a
// ratio see the same stretches of a loaded machine) counts with the median of its repetitions.
//
//   int main(int argc, char** argv)
//   {
//       return bench::runWithRatios(argc, argv, [](const bench::RatioReporter& runs) {
//           if (const auto r = runs.ratio("decode", "parse"))
//               std::printf("decode / parse: %.2f\n", *r);
//       });
//   }
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Which of a run's times the ratios compare: the wall clock's, or the process's CPU time (all its
    // threads), which a machine shared with others disturbs less.
    enum class Clock { real, cpu };
    explicit RatioReporter(Clock clock = Clock::real)
        : m_clock(clock)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                auto& times = m_repetitions[run.benchmark_name()];
                times.push_back(m_clock == Clock::cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime());
                std::vector<double> sorted = times;
                std::sort(sorted.begin(), sorted.end());
                const std::size_t n = sorted.size();
                m_perIteration[run.benchmark_name()] = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time per iteration of the named run, or nothing when it did not run (filtered out, failed).
    [[nodiscard]] std::optional<double> time(const std::string& name) const
    {
        const auto it = m_perIteration.find(name);
        if (it == m_perIteration.end())
            return std::nullopt;
        return it->second;
    }

    // How many times the baseline's time the named run took; nothing when either did not run or the
    // baseline measured no time at all.
    [[nodiscard]] std::optional<double> ratio(const std::string& name, const std::string& baseline) const
    {
        const auto base = time(baseline);
        const auto measured = time(name);
        if (!base || !measured || *base <= 0)
            return std::nullopt;
        return *measured / *base;
    }

    // Every run's time per iteration, by benchmark name.
    [[nodiscard]] const std::map<std::string, double>& times() const { return m_perIteration; }

private:
    Clock m_clock;
    std::map<std::string, std::vector<double>> m_repetitions;
    std::map<std::string, double> m_perIteration;
};

// Runs the benchmarks the command line selects, then hands the collected times to `printRatios`.
inline int runWithRatios(int& argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios,
    RatioReporter::Clock clock = RatioReporter::Clock::real)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

// The same, with each benchmark run `repetitions` times over in a shuffled order, so that a machine busy
// with other work slows both sides of a ratio alike; each counts with its median. Flags given on the
// command line win.
inline int runRepeatedWithRatios(int argc, char** argv, int repetitions,
    const std::function<void(const RatioReporter&)>& printRatios, RatioReporter::Clock clock = RatioReporter::Clock::real)
{
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string shuffle = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], repeat.data(), shuffle.data()};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    return runWithRatios(count, args.data(), printRatios, clock);
}

} // namespace bench
