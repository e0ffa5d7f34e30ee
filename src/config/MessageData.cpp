#include "config/MessageData.h"

namespace molvan {

json::Decoded<MessageData> MessageData::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader r(value, path);
    MessageData props;
    props.orderID = r.required<std::string>("orderID");
    props.facilitatorAccessToken = r.required<std::string>("facilitatorAccessToken");
    props.buttonSessionID = r.defaulted<std::string>("buttonSessionID");
    props.buttonVersion = r.defaulted<std::string>("buttonVersion");
    props.forceEligible = r.defaulted<bool>("forceEligible", false);
    props.commit = r.defaulted<bool>("commit", false);
    props.pageUrl = r.optional<std::string>("pageUrl");
    return r.finish(std::move(props));
}

} // namespace molvan
