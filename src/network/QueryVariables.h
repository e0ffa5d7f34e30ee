#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace molvan {

// An operation's variables: names to texts, kept in the order they were first set, so the documents
// built from them (APPROVE_PAYMENT) and the bodies sent come out the same on every run.
//
//   QueryVariables v{{"token", payToken}};
//   v.set("selectedPlanId", planId);
//   v.erase("selectedAddressId");
class QueryVariables {
public:
    using Entry = std::pair<std::string, std::string>;

    QueryVariables() = default;
    QueryVariables(std::initializer_list<Entry> entries)
    {
        for (const auto& [name, value] : entries)
            set(name, value);
    }

    // Replaces the value in place when the name is there, appends it otherwise.
    void set(const std::string& name, std::string value)
    {
        for (auto& entry : m_entries)
            if (entry.first == name) {
                entry.second = std::move(value);
                return;
            }
        m_entries.emplace_back(name, std::move(value));
    }
    void erase(const std::string& name) { std::erase_if(m_entries, [&](const Entry& e) { return e.first == name; }); }
    [[nodiscard]] std::optional<std::string> value(const std::string& name) const
    {
        for (const auto& entry : m_entries)
            if (entry.first == name)
                return entry.second;
        return std::nullopt;
    }
    [[nodiscard]] bool contains(const std::string& name) const { return value(name).has_value(); }
    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : m_entries)
            out.push_back(entry.first);
        return out;
    }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] auto begin() const { return m_entries.begin(); }
    [[nodiscard]] auto end() const { return m_entries.end(); }

    bool operator==(const QueryVariables&) const = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace molvan
