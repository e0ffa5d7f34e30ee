#include "platform/json/Path.h"

namespace molvan::json {

namespace {
constexpr std::size_t kMaxShownKey = 40;

bool isPlainKey(std::string_view key)
{
    if (key.empty() || key.size() > kMaxShownKey)
        return false;
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '$';
        if (!plain)
            return false;
    }
    return true;
}

// ["…"] with quotes, backslashes and anything outside printable ASCII escaped, cut to a bounded length.
void appendQuoted(std::string& out, std::string_view key)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += "[\"";
    std::size_t shown = 0;
    for (const char ch : key) {
        if (shown == kMaxShownKey) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += ch;
        }
        ++shown;
    }
    out += "\"]";
}
} // namespace

const Path& Path::root()
{
    static const Path rootPath;
    return rootPath;
}

Path Path::detached(const Path& path)
{
    Path out;
    out.m_text = path.toString();
    out.m_step = out.m_text.empty() ? Step::root : Step::text;
    return out;
}

void Path::appendTo(std::string& out) const
{
    if (m_parent)
        m_parent->appendTo(out);
    switch (m_step) {
    case Step::root:
        break;
    case Step::text:
        out += m_text;
        break;
    case Step::key:
        if (isPlainKey(m_key)) {
            if (!out.empty())
                out += '.';
            out += m_key;
        } else {
            appendQuoted(out, m_key);
        }
        break;
    case Step::index:
        out += '[';
        out += std::to_string(m_index);
        out += ']';
        break;
    }
}

std::string Path::toString() const
{
    std::string out;
    appendTo(out);
    return out;
}

} // namespace molvan::json
