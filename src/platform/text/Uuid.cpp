#include "platform/text/Uuid.h"

#include <QUuid>

namespace molvan::text {

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHyphenAt(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

std::string format(const std::array<std::uint8_t, 16>& bytes, const char* digits)
{
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xf];
    }
    return out;
}
} // namespace

Uuid Uuid::create()
{
    // QUuid draws version-4 identifiers from the system's secure random source.
    const QByteArray raw = QUuid::createUuid().toRfc4122();
    Uuid id;
    for (std::size_t i = 0; i < id.m_bytes.size(); ++i)
        id.m_bytes[i] = static_cast<std::uint8_t>(raw[static_cast<qsizetype>(i)]);
    return id;
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    Uuid id;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isHyphenAt(i)) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0 || isHyphenAt(i + 1))
            return std::nullopt;
        id.m_bytes[byte++] = static_cast<std::uint8_t>((hi << 4) | lo);
        i += 2;
    }
    return id;
}

std::string Uuid::text() const
{
    return format(m_bytes, "0123456789ABCDEF");
}

std::string Uuid::lowerText() const
{
    return format(m_bytes, "0123456789abcdef");
}

bool Uuid::isNil() const
{
    for (const auto b : m_bytes) {
        if (b != 0)
            return false;
    }
    return true;
}

} // namespace molvan::text
