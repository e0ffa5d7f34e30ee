#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace molvan {

// The key of a GraphQL operation's header map: one of four fixed names or any other name.
// Two keys are the same when their names are, so `custom("Accept")` and `accept` are one key.
//
//   auto key = GQLHTTPHeader::fromRawValue("Origin");   // GQLHTTPHeader::origin()
//   std::map<GQLHTTPHeader, std::string> headers{{GQLHTTPHeader::molvanClientContext(), clientID}};
class GQLHTTPHeader {
public:
    enum class Case { accept, contentType, origin, userAgent, custom };

    [[nodiscard]] static GQLHTTPHeader accept() { return GQLHTTPHeader(Case::accept, {}); }
    [[nodiscard]] static GQLHTTPHeader contentType() { return GQLHTTPHeader(Case::contentType, {}); }
    [[nodiscard]] static GQLHTTPHeader origin() { return GQLHTTPHeader(Case::origin, {}); }
    [[nodiscard]] static GQLHTTPHeader userAgent() { return GQLHTTPHeader(Case::userAgent, {}); }
    [[nodiscard]] static GQLHTTPHeader custom(std::string name) { return GQLHTTPHeader(Case::custom, std::move(name)); }

    // Never fails: the four fixed names (exact letter case) give their cases, anything else `custom`.
    [[nodiscard]] static GQLHTTPHeader fromRawValue(const std::string& raw);

    // accept, contentType, origin, userAgent, custom("").
    [[nodiscard]] static std::vector<GQLHTTPHeader> allCases();

    // The four names of the Molvan API.
    [[nodiscard]] static const GQLHTTPHeader& xMolvanAuthToken();    // "x-molvan-internal-euat"
    [[nodiscard]] static const GQLHTTPHeader& molvanClientContext(); // "molvan-client-context"
    [[nodiscard]] static const GQLHTTPHeader& xAppName();            // "x-app-name"
    [[nodiscard]] static const GQLHTTPHeader& xAppVersion();         // "x-app-version"

    [[nodiscard]] Case kind() const { return m_case; }
    // The header name as sent.
    [[nodiscard]] std::string rawValue() const;

    bool operator==(const GQLHTTPHeader& other) const { return rawValue() == other.rawValue(); }
    bool operator<(const GQLHTTPHeader& other) const { return rawValue() < other.rawValue(); }

private:
    GQLHTTPHeader(Case c, std::string name)
        : m_case(c)
        , m_custom(std::move(name))
    {
    }

    Case m_case;
    std::string m_custom;
};

} // namespace molvan

template<>
struct std::hash<molvan::GQLHTTPHeader> {
    std::size_t operator()(const molvan::GQLHTTPHeader& h) const noexcept { return std::hash<std::string>()(h.rawValue()); }
};
