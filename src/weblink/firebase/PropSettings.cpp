#include "weblink/firebase/PropSettings.h"

#include "platform/text/Uuid.h"

namespace molvan {

PropSettings PropSettings::reply(std::string name)
{
    return PropSettings{.id = text::Uuid::create().lowerText(), .name = std::move(name), .messageData = nullptr};
}

json::Value PropSettings::toJson() const
{
    return json::ObjectWriter().set("id", id).setIfPresent("name", name).set("message_data", messageData).take();
}

std::optional<std::string> PropSettings::encodedText() const
{
    return json::serialize(toJson());
}

json::Decoded<PropSettings> PropSettings::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader r(value, path);
    PropSettings envelope;
    envelope.id = r.required<std::string>("id");
    envelope.name = r.optional<std::string>("name");
    envelope.messageData = r.required<json::Value>("message_data");
    return r.finish(std::move(envelope));
}

} // namespace molvan
