#include "analytics/AnalyticsVTRAEvent.h"

#include <QDateTime>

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
    return {
        { "level", level },
        { "event", event },
        { "timestamp", isoTimestamp(timestamp) },
        { "payload", { { "from", from }, { "to", to } } },
    };
}

std::string isoTimestamp(platform::TimePoint time)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace molvan
