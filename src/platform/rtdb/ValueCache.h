#pragma once

#include "platform/json/Json.h"

#include <string_view>

namespace molvan::rtdb {

// The local copy of the value at an observed location, kept up to date from the stream's "put" and
// "patch" events. Paths are relative to the location ("/" is the location itself, "/a/b" a
// descendant). Like the database, the copy holds no empty objects: writing null deletes, and a branch
// left empty goes too.
//
//   ValueCache cache;
//   cache.put("/", R"({"a": {"b": 1}})"_json);
//   cache.patch("/a", R"({"c": 2, "b": null})"_json);   // {"a": {"c": 2}}
class ValueCache {
public:
    void put(std::string_view path, const json::Value& data);
    // Each member of `data` (an object) is put under `path`; a member name may itself be a path.
    // Returns false (and changes nothing) when `data` is not an object.
    bool patch(std::string_view path, const json::Value& data);

    [[nodiscard]] const json::Value& value() const { return m_value; }

private:
    json::Value m_value = nullptr;
};

} // namespace molvan::rtdb
