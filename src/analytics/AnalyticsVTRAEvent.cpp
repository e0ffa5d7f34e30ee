#include "analytics/AnalyticsVTRAEvent.h"

#include "analytics/JsonText.h"

#include <QDateTime>

#include <cstdio>

namespace molvan {

namespace {

AnalyticsVTRAEvent preset(const char* from, const char* to)
{
    AnalyticsVTRAEvent e;
    e.from = from;
    e.to = to;
    return e;
}

} // namespace

AnalyticsVTRAEvent AnalyticsVTRAEvent::startCheckout() { return preset("checkoutMerchant", "zeverovuSDK"); }
AnalyticsVTRAEvent AnalyticsVTRAEvent::startTrelisJS() { return preset("trelisjsMerchant", "zeverovuSDK"); }
AnalyticsVTRAEvent AnalyticsVTRAEvent::startProgress() { return preset("PROGRESSBAR", "prepare_progress_bar"); }
AnalyticsVTRAEvent AnalyticsVTRAEvent::ryi() { return preset("REVIEW", "prepare_review"); }
AnalyticsVTRAEvent AnalyticsVTRAEvent::selectAddress() { return preset("REVIEW", "SELECT_SHIPPING_ADDRESS"); }
AnalyticsVTRAEvent AnalyticsVTRAEvent::currencyConversion()
{
    return preset("SELECT_CONVERSION_RATE", "process_select_conversion_rate");
}
AnalyticsVTRAEvent AnalyticsVTRAEvent::profile() { return preset("VIEW_PROFILE", "prepare_view_profile"); }
AnalyticsVTRAEvent AnalyticsVTRAEvent::logout() { return preset("VIEW_PROFILE", "logout_state"); }

nlohmann::json AnalyticsVTRAEvent::toJson() const
{
    // One writer of a page event's fields: batches take its text, and the value is read back from it.
    std::string text;
    appendJson(text);
    return nlohmann::json::parse(text);
}

void AnalyticsVTRAEvent::appendJson(std::string& out, std::optional<std::int64_t> sinceStart) const
{
    // The keys in the JSON library's (sorted) order.
    out += '{';
    jsontext::appendKey(out, "event", true);
    jsontext::appendString(out, event);
    jsontext::appendKey(out, "level");
    jsontext::appendString(out, level);
    jsontext::appendKey(out, "payload");
    out += '{';
    jsontext::appendKey(out, "from", true);
    jsontext::appendString(out, from);
    jsontext::appendKey(out, "to");
    jsontext::appendString(out, to);
    out += '}';
    if (sinceStart) {
        jsontext::appendKey(out, "t");
        jsontext::appendInteger(out, *sinceStart);
    }
    jsontext::appendKey(out, "timestamp");
    jsontext::appendString(out, isoTimestamp(timestamp));
    if (sinceStart) {
        jsontext::appendKey(out, "type");
        jsontext::appendString(out, "vtra");
    }
    out += '}';
}

std::string isoTimestamp(platform::TimePoint time)
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Every page event and batch carries one: worked out from the calendar, as Qt writes it, rather than
    // through a QDateTime and its text. Times before 1970 (never now) are left to Qt; a time point reaches
    // no further than 2262, well inside Qt's four-digit years.
    if (ms < 0)
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    const sys_time<milliseconds> at { milliseconds(ms) };
    const auto day = floor<days>(at);
    const year_month_day date { day };
    const hh_mm_ss clock { at - day };
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
        unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()),
        int(clock.seconds().count()), int(clock.subseconds().count()));
    return std::string(text, std::size_t(length));
}

} // namespace molvan
