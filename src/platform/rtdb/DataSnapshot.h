#pragma once

#include "platform/json/Json.h"

namespace molvan::rtdb {

// The value at an observed location at one moment. A location with nothing stored reads as null and
// does not exist.
struct DataSnapshot {
    json::Value value = nullptr;

    [[nodiscard]] bool exists() const { return !value.is_null(); }
};

} // namespace molvan::rtdb
