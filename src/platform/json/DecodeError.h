#pragma once

#include "molvan/Error.h"
#include "platform/json/Path.h"

#include <string>
#include <string_view>

namespace molvan::json {

// Why a JSON document or one of its values could not be decoded, and where.
//
// The text names the kind and the JSON path and, at most, the JSON kinds involved ("expected string,
// found number"); it never carries a field's value, so it is safe in logs, analytics and error reports.
//
//   json::DecodeError e(json::DecodeError::Kind::keyNotFound, path.key("cartId"));
//   e.description();   // "key not found at data.checkoutSession.cart.cartId"
class DecodeError final : public Error {
public:
    enum class Kind {
        keyNotFound,   // a required key is missing
        valueNotFound, // a required value is JSON null (or a list element is null)
        typeMismatch,  // the value has the wrong JSON kind, or an integer was given as a fraction
        dataCorrupted, // malformed JSON, an unknown enumeration text, an integer out of range
        tooDeep,       // the document nests deeper than the reader allows
        tooLarge,      // the document is bigger than the reader accepts
    };

    DecodeError(Kind kind, const Path& path, std::string detail = {});
    DecodeError(Kind kind, std::string path, std::string detail = {});

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The dotted JSON path of the value that failed; empty for the document itself.
    [[nodiscard]] const std::string& path() const { return m_path; }
    // What was expected and found, in JSON kinds; never a value.
    [[nodiscard]] const std::string& detail() const { return m_detail; }

    // "<kind> at <path>[: <detail>]", or "<kind> at the top level[: <detail>]".
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "DecodingError"; }

    [[nodiscard]] static std::string_view kindName(Kind kind);

    friend bool operator==(const DecodeError& a, const DecodeError& b)
    {
        return a.m_kind == b.m_kind && a.m_path == b.m_path && a.m_detail == b.m_detail;
    }

private:
    Kind m_kind;
    std::string m_path;
    std::string m_detail;
};

} // namespace molvan::json
