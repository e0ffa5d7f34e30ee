#include "platform/json/KeyedReader.h"

namespace molvan::json {

namespace {
// The member named `key`, or the end. Records are small objects: walking their few members and
// comparing lengths first beats the tree's descent, whose every step compares the text.
Value::object_t::const_iterator findMember(const Value::object_t& object, std::string_view key)
{
    constexpr std::size_t kWalked = 12;
    if (object.size() > kWalked)
        return object.find(key);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->first.size() == key.size() && std::string_view(it->first) == key)
            return it;
    }
    return object.end();
}
} // namespace

void detail::ReaderBase::fail(DecodeError error)
{
    if (!m_error->has_value())
        m_error->emplace(std::move(error));
}

KeyedReader::KeyedReader(const Value& value, const Path& path)
    : ReaderBase(path)
{
    open(value);
}

KeyedReader::KeyedReader(const Value& value, Path&& path)
    : ReaderBase(std::move(path))
{
    open(value);
}

void KeyedReader::open(const Value& value)
{
    if (value.is_object())
        m_object = value.get_ptr<const Value::object_t*>();
    else
        fail(mismatch(m_path, "object", value));
}

KeyedReader::KeyedReader(const detail::ReaderBase& parent, const Path& path, const Value* value)
    : ReaderBase(parent, path)
{
    if (!value || failed())
        return;
    if (value->is_object())
        m_object = value->get_ptr<const Value::object_t*>();
    else
        fail(mismatch(m_path, "object", *value));
}

const Value* KeyedReader::find(std::string_view key)
{
    if (failed() || !m_object)
        return nullptr;
    const auto it = findMember(*m_object, key);
    if (it == m_object->end()) {
        fail(DecodeError(DecodeError::Kind::keyNotFound, m_path.key(key)));
        return nullptr;
    }
    if (it->second.is_null()) {
        fail(DecodeError(DecodeError::Kind::valueNotFound, m_path.key(key)));
        return nullptr;
    }
    return &it->second;
}

const Value* KeyedReader::findOptional(std::string_view key) const
{
    return failed() ? nullptr : raw(key);
}

KeyedReader KeyedReader::nested(std::string_view key)
{
    const Value* member = find(key);
    return KeyedReader(*this, m_path.key(key), member);
}

UnkeyedReader KeyedReader::nestedArray(std::string_view key)
{
    const Value* member = find(key);
    return UnkeyedReader(*this, m_path.key(key), member);
}

bool KeyedReader::has(std::string_view key) const
{
    return raw(key) != nullptr;
}

const Value* KeyedReader::raw(std::string_view key) const
{
    if (!m_object)
        return nullptr;
    const auto it = findMember(*m_object, key);
    if (it == m_object->end() || it->second.is_null())
        return nullptr;
    return &it->second;
}

UnkeyedReader::UnkeyedReader(const Value& value, const Path& path)
    : ReaderBase(path)
{
    open(value);
}

UnkeyedReader::UnkeyedReader(const Value& value, Path&& path)
    : ReaderBase(std::move(path))
{
    open(value);
}

void UnkeyedReader::open(const Value& value)
{
    if (value.is_array())
        m_array = &value;
    else
        fail(mismatch(m_path, "array", value));
}

UnkeyedReader::UnkeyedReader(const detail::ReaderBase& parent, const Path& path, const Value* value)
    : ReaderBase(parent, path)
{
    if (!value || failed())
        return;
    if (value->is_array())
        m_array = value;
    else
        fail(mismatch(m_path, "array", *value));
}

const Value* UnkeyedReader::at(std::size_t index)
{
    if (failed() || !m_array)
        return nullptr;
    if (index >= m_array->size()) {
        fail(DecodeError(DecodeError::Kind::valueNotFound, m_path.index(index), "index past the end"));
        return nullptr;
    }
    return &(*m_array)[index];
}

KeyedReader UnkeyedReader::nested(std::size_t index)
{
    const Value* element = at(index);
    if (element && element->is_null()) {
        fail(DecodeError(DecodeError::Kind::valueNotFound, m_path.index(index)));
        element = nullptr;
    }
    return KeyedReader(*this, m_path.index(index), element);
}

} // namespace molvan::json
