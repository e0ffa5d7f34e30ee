// The strict JSON layer against the bare parser it is built on: parsing with limits, and parsing plus
// decoding into records, each as a ratio of nlohmann's own parse of the same bytes.
#include "platform/json/Json.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace molvan;

namespace {

enum class Method { instant, delayed };
inline constexpr json::EnumTable<Method, 2> methodRaw{{{{Method::instant, "INSTANT"}, {Method::delayed, "DELAYED"}}}};
[[maybe_unused]] constexpr const auto& rawValues(Method) { return methodRaw; }

struct Amount {
    std::optional<std::string> currencyCode, currencyFormat, currencyValue;
    static json::Decoded<Amount> decode(const json::Value& v, const json::Path& p)
    {
        json::KeyedReader r(v, p);
        Amount a;
        a.currencyCode = r.optional<std::string>("currencyCode");
        a.currencyFormat = r.optional<std::string>("currencyFormat");
        a.currencyValue = r.optional<std::string>("currencyValue");
        return r.finish(std::move(a));
    }
};

struct Source {
    Method method = Method::instant;
    std::optional<Amount> amount;
    static json::Decoded<Source> decode(const json::Value& v, const json::Path& p)
    {
        json::KeyedReader r(v, p);
        Source s;
        s.method = r.required<Method>("fundingMethodType");
        s.amount = r.optional<Amount>("amount");
        return r.finish(std::move(s));
    }
};

struct Plan {
    std::optional<std::string> id;
    bool isSelected = false;
    std::vector<Source> sources;
    static json::Decoded<Plan> decode(const json::Value& v, const json::Path& p)
    {
        json::KeyedReader r(v, p);
        Plan plan;
        plan.id = r.optional<std::string>("id");
        plan.isSelected = r.defaulted<bool>("isSelected");
        plan.sources = r.defaulted<std::vector<Source>>("fundingSources");
        return r.finish(std::move(plan));
    }
};

struct Item {
    std::string name;
    std::int64_t quantity = 0;
    std::optional<Amount> total;
    static json::Decoded<Item> decode(const json::Value& v, const json::Path& p)
    {
        json::KeyedReader r(v, p);
        Item i;
        i.name = r.defaulted<std::string>("name");
        i.quantity = r.defaulted<std::int64_t>("quantity");
        i.total = r.optional<Amount>("total");
        return r.finish(std::move(i));
    }
};

struct Session {
    std::vector<Item> items;
    std::vector<Plan> plans;
    std::map<std::string, std::string> params;
    std::string correlationID;
    static json::Decoded<Session> decode(const json::Value& v, const json::Path& p)
    {
        json::KeyedReader r(v, p);
        Session s;
        auto session = r.nested("data").nested("checkoutSession");
        s.items = session.nested("cart").defaulted<std::vector<Item>>("items");
        s.plans = session.defaulted<std::vector<Plan>>("allPlans");
        s.params = session.defaulted<std::map<std::string, std::string>>("requestParams");
        s.correlationID = r.nested("extensions").required<std::string>("correlationId");
        return r.finish(std::move(s));
    }
};

std::string payload(int items)
{
    json::Value amount = {{"currencyCode", "USD"}, {"currencyFormat", "$5.00"}, {"currencyValue", "5.00"}};
    json::Value list = json::Value::array();
    json::Value plans = json::Value::array();
    for (int i = 0; i < items; ++i) {
        list.push_back({{"name", "Item " + std::to_string(i)}, {"quantity", i}, {"total", amount}, {"unread", {1, 2, 3}}});
        plans.push_back({{"id", "P" + std::to_string(i)}, {"isSelected", i == 0},
            {"fundingSources", {{{"fundingMethodType", "INSTANT"}, {"amount", amount}}}}});
    }
    json::Value doc = {{"data", {{"checkoutSession", {{"cart", {{"items", list}}}, {"allPlans", plans},
                                     {"requestParams", {{"a", "1"}, {"b", "2"}}}}}}},
        {"extensions", {{"correlationId", "corr-1"}}}};
    return doc.dump();
}

void bareParse(benchmark::State& state)
{
    const std::string body = payload(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(body));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void limitedParse(benchmark::State& state)
{
    const std::string body = payload(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(json::Document::parse(body));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void parseAndDecode(benchmark::State& state)
{
    const std::string body = payload(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto decoded = json::Document::decodeTyped<Session>(body);
        if (!decoded)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

BENCHMARK(bareParse)->Arg(10)->Arg(200);
BENCHMARK(limitedParse)->Arg(10)->Arg(200);
BENCHMARK(parseAndDecode)->Arg(10)->Arg(200);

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
        for (const char* size : {"10", "200"}) {
            const auto base = m_perIteration.find(std::string("bareParse/") + size);
            if (base == m_perIteration.end() || base->second <= 0)
                continue;
            for (const char* name : {"limitedParse/", "parseAndDecode/"}) {
                const auto it = m_perIteration.find(name + std::string(size));
                if (it != m_perIteration.end())
                    std::printf("%s%s: %.2fx the bare parse\n", name, size, it->second / base->second);
            }
        }
    }

private:
    std::map<std::string, double> m_perIteration;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
