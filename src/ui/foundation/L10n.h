#pragma once

#include <QString>

#include <map>
#include <optional>

namespace molvan {

// A localised text by key, from the framework's own strings table (resources/strings/en.json), read
// each time text() is called. A key missing from the table gives the key itself and logs
// "DEBUG: The key "KEY" does not exist in the strings file" (debugging-gated).
//
//   QString title = L10n("CANCEL_CHECKOUT").text();
class L10n final {
public:
    explicit L10n(QString key) : m_key(std::move(key)) {}

    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] QString text() const;
    operator QString() const { return text(); }

    // The table in use: the bundled one by default. Tests may install their own (an empty table makes
    // every text its key) and put the bundled one back with resetTable().
    static void setTable(std::map<QString, QString> table);
    static void resetTable();
    [[nodiscard]] static std::optional<QString> lookup(const QString& key);

private:
    QString m_key;
};

} // namespace molvan
