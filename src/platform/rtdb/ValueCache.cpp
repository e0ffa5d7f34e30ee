#include "platform/rtdb/ValueCache.h"

#include <string>
#include <vector>

namespace molvan::rtdb {

namespace {

std::vector<std::string> splitPath(std::string_view path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            out.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Drops null members and empty objects, as the database never stores them.
void normalize(json::Value& v)
{
    if (!v.is_object())
        return;
    for (auto it = v.begin(); it != v.end();) {
        normalize(*it);
        if (it->is_null() || (it->is_object() && it->empty()))
            it = v.erase(it);
        else
            ++it;
    }
    if (v.empty())
        v = nullptr;
}

void setAt(json::Value& node, const std::vector<std::string>& keys, std::size_t i, json::Value data)
{
    if (i == keys.size()) {
        node = std::move(data);
        return;
    }
    if (!node.is_object()) {
        if (data.is_null())
            return; // deleting below a leaf or nothing: nothing to do
        node = json::Value::object();
    }
    json::Value& next = node[keys[i]];
    setAt(next, keys, i + 1, std::move(data));
    if (next.is_null() || (next.is_object() && next.empty()))
        node.erase(keys[i]);
    if (node.is_object() && node.empty())
        node = nullptr;
}

} // namespace

void ValueCache::put(std::string_view path, const json::Value& data)
{
    json::Value copy = data;
    normalize(copy);
    setAt(m_value, splitPath(path), 0, std::move(copy));
}

bool ValueCache::patch(std::string_view path, const json::Value& data)
{
    if (!data.is_object())
        return false;
    const std::string base(path == "/" ? std::string_view() : path);
    for (auto it = data.begin(); it != data.end(); ++it)
        put(base + "/" + it.key(), it.value());
    return true;
}

} // namespace molvan::rtdb
