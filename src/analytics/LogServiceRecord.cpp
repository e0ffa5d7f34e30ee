#include "analytics/LogServiceRecord.h"

#include "analytics/AnalyticsVTRAEvent.h"

namespace molvan {

nlohmann::json LogServiceRecord::toJson() const
{
    return {
        { "merchantId", merchantId },
        { "checkoutToken", checkoutToken },
        { "universalLink", universalLink },
        { "jsSession", jsSession },
        { "timestamp", isoTimestamp(timestamp) },
    };
}

} // namespace molvan
