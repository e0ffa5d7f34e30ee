#include "ui/foundation/L10n.h"

#include "ui/foundation/Resources.h"

#include "platform/log/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace molvan {

namespace {

std::map<QString, QString> loadBundled()
{
    initResources();
    std::map<QString, QString> table;
    QFile file(QStringLiteral(":/molvan/strings/en.json"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            table.emplace(it.key(), it.value().toString());
    return table;
}

std::optional<std::map<QString, QString>>& table()
{
    static std::optional<std::map<QString, QString>> t;
    return t;
}

const std::map<QString, QString>& current()
{
    if (!table())
        table() = loadBundled();
    return *table();
}

} // namespace

std::optional<QString> L10n::lookup(const QString& key)
{
    const auto& t = current();
    const auto it = t.find(key);
    if (it == t.end())
        return std::nullopt;
    return it->second;
}

QString L10n::text() const
{
    auto found = lookup(m_key);
    if (found && *found != m_key)
        return *found;
    log(LogLevel::log, {"DEBUG: The key \"" + m_key.toStdString() + "\" does not exist in the strings file"});
    return m_key;
}

void L10n::setTable(std::map<QString, QString> t)
{
    table() = std::move(t);
}

void L10n::resetTable()
{
    table().reset();
}

} // namespace molvan
