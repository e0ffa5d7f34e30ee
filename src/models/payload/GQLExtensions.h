#pragma once

#include "platform/json/Decoder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvan::models {
class TextForm;
}

namespace molvan {

// The "extensions" object of a GraphQL response. Its correlation ID becomes the debug ID of the
// request that the host receives with an error.
class GQLExtensions {
public:
    static constexpr std::string_view typeName = "GQLExtensions";

    [[nodiscard]] const std::vector<std::string>& developerNotes() const { return m_developerNotes; }
    [[nodiscard]] const std::optional<std::string>& correlationID() const { return m_correlationID; }

    friend bool operator==(const GQLExtensions&, const GQLExtensions&) = default;

    [[nodiscard]] static json::Decoded<GQLExtensions> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::vector<std::string> m_developerNotes;
    std::optional<std::string> m_correlationID;
};

} // namespace molvan
