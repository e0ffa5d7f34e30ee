#pragma once

#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace molvan {

// The envelope of every realtime message: its id (the last segment of the path it is stored under), an
// optional name and the record it carries under "message_data" (the props coming in; an OnApprove,
// OnCancel or OnError going out).
//
//   {"id": "0f6e...", "name": "onApprove", "message_data": {"orderID": "EC-1", "payerID": "P1"}}
//
//   PropSettings reply = PropSettings::reply("onApprove");   // a fresh id, never the props message's
//   reply.messageData = approve.toJson();
//   std::optional<std::string> text = reply.encodedText();    // what is written, as a string value
struct PropSettings {
    std::string id;
    std::optional<std::string> name;
    json::Value messageData = nullptr;

    // A reply template of that name with a fresh random id.
    [[nodiscard]] static PropSettings reply(std::string name);

    [[nodiscard]] json::Value toJson() const;
    // The UTF-8 JSON text of the envelope.
    [[nodiscard]] std::optional<std::string> encodedText() const;
    // "id" and "message_data" are required ("message_data" may hold any value); "name" may be absent.
    [[nodiscard]] static json::Decoded<PropSettings> decode(const json::Value& value, const json::Path& path);
};

} // namespace molvan
