#include "platform/text/Uuid.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace molvan::text {

namespace {

QUuid toQUuid(const std::array<std::uint8_t, 16>& bytes)
{
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::array<std::uint8_t, 16> toBytes(const QUuid& id)
{
    const QByteArray raw = id.toRfc4122();
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(raw[static_cast<qsizetype>(i)]);
    return bytes;
}

} // namespace

Uuid Uuid::create()
{
    // QUuid draws version-4 identifiers from the system's secure random source.
    Uuid id;
    id.m_bytes = toBytes(QUuid::createUuid());
    return id;
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    // QUuid also reads the braced form; the wire's is the bare 36 characters.
    if (text.size() != 36 || text.front() == '{')
        return std::nullopt;
    const QUuid parsed = QUuid::fromString(QLatin1StringView(text.data(), qsizetype(text.size())));
    // QUuid answers a text it cannot read with the nil identifier, which is also what the nil text reads as.
    if (parsed.isNull() && text != "00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    Uuid id;
    id.m_bytes = toBytes(parsed);
    return id;
}

std::string Uuid::text() const
{
    return toQUuid(m_bytes).toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::string Uuid::lowerText() const
{
    return toQUuid(m_bytes).toString(QUuid::WithoutBraces).toStdString();
}

bool Uuid::isNil() const
{
    return toQUuid(m_bytes).isNull();
}

} // namespace molvan::text
