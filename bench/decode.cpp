// Decoding a realistic user-and-checkout-session answer (about 50 KB) against the bare JSON parse of
// the same bytes. Both run in the same process, so the printed ratio holds on a noisy machine.
//
//   decode / parse      the whole decode (parse + strict reading into the records) per bare parse
//   records / parse     the strict reading alone, from an already parsed value, per bare parse

#include "models/payload/UserCheckoutResult.h"
#include "platform/json/Document.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {

using nlohmann::json;

json amount(int cents, const char* code = "USD")
{
    const std::string value = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
    return {{"currencyCode", code}, {"currencyFormat", "$" + value}, {"currencyFormatSymbolISOCurrency", "$" + value + " " + code}};
}

json instrument(int i, bool full)
{
    json fi = {{"id", "FI-BENCH-" + std::to_string(i)}, {"name", i % 3 == 0 ? "BALANCE" : "VISA"}};
    if (full) {
        fi["label"] = "Card ending " + std::to_string(1000 + i);
        fi["type"] = i % 3 == 0 ? "MOLVAN_BALANCE" : (i % 3 == 1 ? "CREDIT_CARD" : "BANK_ACCOUNT");
        fi["formattedType"] = "Credit card";
        fi["instrumentSubType"] = i % 2 ? "CREDIT" : "CHECKING";
        fi["lastDigits"] = std::to_string(1000 + i);
        fi["image"] = {{"url", {{"href", "https://images.example.test/cards/" + std::to_string(i) + "-l.png"}}}};
        fi["isPreferred"] = i == 0;
    }
    return fi;
}

json plan(int option, int p)
{
    json sources = json::array();
    for (int s = 0; s < 2; ++s)
        sources.push_back({{"fundingInstrument", instrument(option * 10 + s, false)},
            {"fundingMethodType", s ? "DELAYED" : "INSTANT"}, {"amount", amount(1000 + 37 * s + p)}});
    return {{"id", "PLAN-" + std::to_string(option) + "-" + std::to_string(p)},
        {"fundingSources", sources},
        {"backupFundingInstrument", {{"id", "FI-BACKUP"}, {"name", "VISA"}, {"label", "Visa"}, {"lastDigits", "1111"}}},
        {"currencyConversion",
            {{"from", amount(3310, "EUR")}, {"to", amount(3570)}, {"feeRate", "2.5"}, {"spread", "3.0%"}, {"type", "MOLVAN"},
                {"canChangeConversionType", true},
                {"convertedAmount", {{"currencyFormat", "€33.10"}, {"currencyFormatSymbolISOCurrency", "€33.10 EUR"}}},
                {"rate", "0.92717"}}},
        {"isSelected", option == 0 && p == 0}};
}

std::string realisticAnswer()
{
    json addresses = json::array();
    for (int i = 0; i < 6; ++i)
        addresses.push_back({{"addressId", "ADDR-" + std::to_string(i)}, {"name", {{"fullName", "Ann Lee"}}}, {"line1", std::to_string(i) + " Main Street"},
            {"line2", nullptr}, {"city", "Springfield"}, {"state", "IL"}, {"country", "US"}, {"postalCode", "62701"},
            {"fullAddress", std::to_string(i) + " Main Street, Springfield, IL 62701"}, {"isPrimary", i == 0}, {"isSelected", i == 1},
            {"isDefault", i == 0}});
    json items = json::array();
    for (int i = 0; i < 12; ++i)
        items.push_back({{"description", "Item number " + std::to_string(i) + " of the benchmark cart"}, {"name", "Item " + std::to_string(i)},
            {"unitPrice", {{"currencyFormatSymbolISOCurrency", "$12.00 USD"}}}, {"quantity", i + 1},
            {"total", {{"currencyFormatSymbolISOCurrency", "$24.00 USD"}}}, {"details", "SKU-" + std::to_string(i)}});
    json options = json::array();
    for (int o = 0; o < 14; ++o) {
        json all = json::array();
        for (int p = 0; p < 3; ++p)
            all.push_back(plan(o, p));
        options.push_back({{"id", "FO-" + std::to_string(o)}, {"fundingInstrument", instrument(o, true)},
            {"plans", {{"soloPlan", {{"id", "PLAN-" + std::to_string(o) + "-0"}}}, {"splitPlans", {{{"id", "PLAN-" + std::to_string(o) + "-1"}}}}}},
            {"allPlans", all}});
    }
    json amounts = {{"handlingFee", {{"currencyFormatSymbolISOCurrency", "$1.00 USD"}}}, {"insurance", nullptr},
        {"shippingAndHandling", {{"currencyFormatSymbolISOCurrency", "$5.00 USD"}}}, {"subtotal", {{"currencyFormatSymbolISOCurrency", "$27.50 USD"}}},
        {"tax", {{"currencyFormatSymbolISOCurrency", "$2.20 USD"}}}, {"total", amount(3570)}};
    json body = {
        {"data",
            {{"user",
                 {{"name", {{"fullName", "Ann Lee"}, {"givenName", "Ann"}, {"familyName", "Lee"}}},
                     {"locale", {{"locale", "en_US"}, {"language", "en"}, {"culture", "en-US"}, {"directionality", "LTR"}, {"country", "US"}}},
                     {"email", {{"stringValue", "ann.lee@example.test"}}},
                     {"profileImage", {{"url", {{"href", "https://images.example.test/profile/ann-s.png"}}}}}}},
                {"checkoutSession",
                    {{"shippingAddresses", addresses},
                        {"flags", {{"allowChangePaymentMethod", true}, {"hideCartDetails", false}, {"isSignupEligible", false},
                                      {"showMLCreditOffer", true}, {"isChangeShippingAddressAllowed", true}, {"hideShipping", false},
                                      {"isBillingAgreement", false}}},
                        {"cart", {{"intent", "SALE"}, {"cartId", "EC-BENCH-0000000001"}, {"items", items}, {"amounts", amounts},
                                     {"cancelUrl", {{"href", "https://shop.example.test/cancel?token=EC-BENCH"}}},
                                     {"returnUrl", {{"href", "https://shop.example.test/return?token=EC-BENCH"}}}, {"total", amount(3570)}}},
                        {"creditMLCOffers",
                            {{{"referenceId", "OFFER-1"}, {"content", {{"headline", "Pay over time"}}},
                                {"trackingDetails", {{"clickUrl", {{"href", "https://track.example.test/click"}}},
                                                        {"dismissUrl", {{"href", "https://track.example.test/dismiss"}}}}}}}},
                        {"fundingOptions", options}, {"userAction", "CONTINUE"}, {"paymentContingencies", nullptr}}}}},
        {"extensions", {{"correlationId", "corr-bench-0001"}}}};
    return body.dump();
}

const std::string& answer()
{
    static const std::string text = realisticAnswer();
    return text;
}

void bareParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse(answer()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer().size()));
}

void fullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = molvan::json::Document::decodeTyped<molvan::UserCheckoutResult>(answer());
        if (!result)
            state.SkipWithError(result.error().description().c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer().size()));
}

void recordsOnly(benchmark::State& state)
{
    const json parsed = json::parse(answer());
    for (auto _ : state)
        benchmark::DoNotOptimize(molvan::json::decode<molvan::UserCheckoutResult>(parsed));
}

BENCHMARK(bareParse)->Name("parse");
BENCHMARK(fullDecode)->Name("decode");
BENCHMARK(recordsOnly)->Name("records");

// Keeps each run's time so the ratios can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double parse = reporter.time("parse");
    std::printf("\nanswer size: %zu bytes\n", answer().size());
    if (parse > 0) {
        std::printf("decode / parse:  %.2f\n", reporter.time("decode") / parse);
        std::printf("records / parse: %.2f\n", reporter.time("records") / parse);
    }
    benchmark::Shutdown();
    return 0;
}
