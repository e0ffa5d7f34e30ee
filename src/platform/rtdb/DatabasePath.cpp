#include "platform/rtdb/DatabasePath.h"

#include "platform/rtdb/RtdbError.h"
#include "platform/text/Utf8.h"

namespace molvan::rtdb {

namespace {

constexpr std::size_t kMaxKeyBytes = 768;

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '~';
}

} // namespace

bool DatabasePath::isValidKey(std::string_view key)
{
    if (key.empty() || key.size() > kMaxKeyBytes || !text::isUtf8(key))
        return false;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f)
            return false;
        switch (c) {
        case '.': case '$': case '#': case '[': case ']': case '/':
            return false;
        default:
            break;
        }
    }
    return true;
}

Result<DatabasePath> DatabasePath::make(std::initializer_list<std::string_view> segments)
{
    DatabasePath path;
    for (std::string_view s : segments) {
        auto next = path.child(s);
        if (!next)
            return next;
        path = std::move(*next);
    }
    return path;
}

Result<DatabasePath> DatabasePath::child(std::string_view segment) const
{
    if (!isValidKey(segment))
        return std::unexpected(makeRtdbError(RtdbErrorKind::invalidPath, "a path segment is not a valid key"));
    DatabasePath next = *this;
    next.m_segments.emplace_back(segment);
    return next;
}

std::string DatabasePath::encoded() const
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const std::string& s : m_segments) {
        out += '/';
        for (unsigned char c : s) {
            if (isUnreserved(c)) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 0xf];
            }
        }
    }
    return out;
}

std::string DatabasePath::text() const
{
    std::string out;
    for (const std::string& s : m_segments)
        out += "/" + s;
    return out.empty() ? "/" : out;
}

} // namespace molvan::rtdb
